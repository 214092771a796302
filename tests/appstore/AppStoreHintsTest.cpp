/*
 * Checks search suggestions from request to result: the query and headers sent, the property list
 * read back, the cache entry kept, and the errors raised. Tests go through the fixture's hints
 * helper, which runs the client's task to its end. The cache lives through a whole test, so a test
 * that expects a fresh request must use a prefix not asked for before.
 */
#include <QFile>

#include "support/AppStoreTestSupport.h"
#include "appstore/AppStoreError.h"
#include "platform/NetworkError.h"
#include "platform/PlistReader.h"
#include "StoreFixture.h"

namespace vantora {
namespace {

using test::FakeAnswer;

const QString kHintsPath = QStringLiteral("/hints-host/WebObjects/MZSearchHints.woa/wa/hints");

using test::fixture;

// XML and binary lists go out under the same content type, so the header gives the reader no way
// to tell them apart.
FakeAnswer plistAnswer(const char* name) {
    return FakeAnswer{200, {{"Content-Type", "application/x-apple-plist"}}, fixture(name), 0};
}

class AppStoreHintsTest : public test::AppStoreClientTest {
protected:
    // Leaving out the maximum age accepts a cached list of any age.
    QStringList hints(const QString& prefix, const QString& country = "us",
                      std::optional<double> maxAge = std::nullopt) {
        return runVirtual(client->hints(prefix, country, maxAge));
    }
};

TEST_F(AppStoreHintsTest, ReadsSuggestionsFromXmlAndBinaryListsWithTheStorefrontHeader) {
    for (const char* name : {"hints.xml.plist", "hints.binary.plist"}) {
        SCOPED_TRACE(name);
        server.clearLog();
        server.answer("GET", kHintsPath, plistAnswer(name));
        // Including the fixture's name gives each round its own cache entry; with a shared prefix
        // the second list would never be requested. The plus and the space are there for the
        // encoding check.
        const QString prefix = QStringLiteral("photo+ %1").arg(QLatin1String(name));
        EXPECT_EQ(hints(prefix), (QStringList{"photo editor", "Photo Collage"}));
        ASSERT_EQ(server.requests().size(), 1);
        const auto request = server.requests().first();
        EXPECT_EQ(request.headers.value("X-Apple-Store-Front"), "143441-1,29");
        EXPECT_EQ(request.headers.value("User-Agent"), "Vantora/0.1 (macOS)");
        EXPECT_EQ(request.queryValue("clientApplication"), "Software");
        EXPECT_EQ(request.queryValue("term"), prefix);
        // Looks at the raw target because the decoded value hides the spelling: an unescaped plus
        // in a query is commonly read as a space.
        EXPECT_TRUE(request.target.contains("term=photo%2B%20")) << request.target.toStdString();
    }
}

TEST_F(AppStoreHintsTest, CacheEntriesFollowCaseButNotSpacesAndHonourTheMaximumAge) {
    server.answer("GET", kHintsPath, plistAnswer("hints.binary.plist"));
    hints("Photo");
    // Differs from the first prefix only in case, so it is answered from the cache.
    hints("photo");
    EXPECT_EQ(server.requests().size(), 1);
    hints("photo ");
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().last().queryValue("term"), "photo ");
    // The country is compared as written, so "US" does not share the entry of "us".
    hints("photo", "US");
    EXPECT_EQ(server.requests().size(), 3);

    // Fifteen days are 1,296,000 s, just over the limit of 1,209,600 s (14 days) used below.
    // Without a limit the aged list is still served; with it, the store is asked again.
    ageFile("hints", "us-" + cacheFileKey({"us", "photo"}), 15 * 86400.0);
    hints("photo", "us", std::nullopt);
    EXPECT_EQ(server.requests().size(), 3);
    hints("photo", "us", 1209600.0);
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(AppStoreHintsTest, OtherShapesGiveAnEmptyListThatIsKept) {
    server.answer("GET", kHintsPath, plistAnswer("not-hints.binary.plist"));
    EXPECT_TRUE(hints("none").isEmpty());
    // The empty result was cached like any other, so this second call sends nothing.
    EXPECT_TRUE(hints("none").isEmpty());
    EXPECT_EQ(server.requests().size(), 1);

    // A list that is not wholly made of dictionaries is not read in part.
    const QByteArray goodEntry = "<dict><key>term</key><string>kept</string></dict>";
    // In turn: an array at the root, a dictionary where the list of hints belongs, and a list with
    // one stray string beside a good entry.
    const QByteArray roots[] = {
        "<array>" + goodEntry + "</array>",
        "<dict><key>hints</key>" + goodEntry + "</dict>",
        "<dict><key>hints</key><array>" + goodEntry + "<string>stray</string></array></dict>",
    };
    for (const QByteArray& root : roots) {
        SCOPED_TRACE(root.toStdString());
        server.answer("GET", kHintsPath,
                      FakeAnswer::text(200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                            "<plist version=\"1.0\">" +
                                                root + "</plist>"));
        // The body doubles as the prefix, so no round is answered from an earlier round's cache
        // entry.
        EXPECT_TRUE(hints(QString::fromUtf8(root)).isEmpty());
    }
}

TEST_F(AppStoreHintsTest, AnswersThatAreNotPropertyListsFailWithoutRetryOrCache) {
    server.answer("GET", kHintsPath, FakeAnswer::json(200, R"({"hints":[]})"));
    EXPECT_THROW(hints("json"), PlistError);
    // Two calls make exactly two requests: neither was retried, and the first left nothing in the
    // cache.
    EXPECT_THROW(hints("json"), PlistError);
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(AppStoreHintsTest, ThrottledAnswersGrowThePenaltyAndThenFail) {
    server.answer("GET", kHintsPath, FakeAnswer::json(503, "{}"));
    const double start = clock.uptime();
    try {
        hints("busy");
        FAIL();
    } catch (const AppStoreError& error) {
        EXPECT_STREQ(error.what(), "Apple throttled the search for \"busy\".");
    }
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(client->hintsLimiter().throttledEvents(), 3);
    // Waits of 45 and 90 s before the second and third attempts; 135 s stand after them.
    EXPECT_DOUBLE_EQ(clock.uptime() - start, 135);
    // The third refusal comes at 135 s and adds another 135 s, which gives 270.
    EXPECT_DOUBLE_EQ(client->hintsLimiter().penaltyUntil() - start, 270);
    // The shared limiter counts nothing, so throttled hints do not slow the client's other
    // requests through it.
    EXPECT_EQ(limiter->throttledEvents(), 0);

    // A 429 is retried like a 503, and the list that follows is returned as usual.
    server.answerInTurn("GET", kHintsPath,
                        {FakeAnswer::json(429, "{}"), plistAnswer("hints.xml.plist")});
    EXPECT_EQ(hints("later").size(), 2);
}

TEST_F(AppStoreHintsTest, OtherFailuresEndTheCallAtOnce) {
    server.answer("GET", kHintsPath, FakeAnswer::json(500, "{}"));
    try {
        hints("broken");
        FAIL();
    } catch (const AppStoreError& error) {
        EXPECT_EQ(error.kind(), AppStoreError::Kind::Http);
        EXPECT_EQ(error.status(), 500);
    }
    // Status 500 is not treated as throttling, so there is no second attempt.
    EXPECT_EQ(server.requests().size(), 1);

    AppStoreEndpoints endpoints;
    // A refused connection gives no HTTP status, so it surfaces as NetworkError and not as
    // AppStoreError.
    endpoints.hintsBaseUrl = test::FakeHttpServer::refusingUrl();
    AppStoreClient offline(cache, limiter, endpoints);
    EXPECT_THROW(runVirtual(offline.hints("x", "us", std::nullopt)), NetworkError);
}

TEST_F(AppStoreHintsTest, CodesWithoutAStorefrontFailBeforeTheCache) {
    server.answer("GET", kHintsPath, plistAnswer("hints.xml.plist"));
    // Plants an entry that a cache read would find. Only a storefront check made before that read
    // can still fail for "zz".
    cache->write("[\"cached\"]", "hints", "zz-" + cacheFileKey({"zz", "a"}));
    for (const QString country : {"zz", "../", "u"}) {
        try {
            hints("a", country);
            FAIL();
        } catch (const AppStoreError& error) {
            EXPECT_EQ(error.message(), "No storefront for " + country);
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace vantora
