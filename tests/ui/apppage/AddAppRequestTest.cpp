/*
 * Exercises the request behind the add-app sheet without building a sheet. A test sets the link,
 * starts a lookup against the fixture's fake store, waits for isLooking() to fall, then reads
 * fetched() or error(); add() turns what was fetched into a tracked app in the store's main
 * context. Two tests hold an answer back with a latch, so that they decide when a lookup ends.
 */
#include <QFile>

#include "AppPageFixture.h"
#include "analysis/AnalysisSession.h"
#include "model/DiskCache.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "support/FakeAnswer.h"
#include "support/Latch.h"
#include "support/ReceivedRequest.h"
#include "ui/apppage/AddAppRequest.h"

namespace vantora::test {
namespace {

class AddAppRequestTest : public AppPageFixture {
protected:
    // Made with a plain new and never deleted here; the QPointer turns null when the request is
    // destroyed, which the release test relies on.
    AddAppRequest& makeRequest() {
        request = new AddAppRequest(services->analysis(), services->asc(),
                                    services->store().mainContext(), window, &window);
        return *request;
    }
    QList<std::shared_ptr<TrackedApp>> tracked() {
        return services->store().mainContext().fetch<TrackedApp>();
    }
    QPointer<AddAppRequest> request;
};

TEST_F(AddAppRequestTest, ADroppedStoreLinkOpensTheLinkPathAndLooksUpInItsStorefront) {
    answerLookups();
    AddAppRequest& add = makeRequest();
    // No lookUp() is called: applying the link starts the lookup by itself. The gb in the path
    // becomes the storefront before the request goes out, as its country value shows.
    add.applyInitialValues(QStringLiteral("https://apps.apple.com/gb/app/tally/id42"),
                           std::nullopt, true);
    EXPECT_EQ(add.source(), AddAppSource::Link);
    EXPECT_EQ(add.purpose(), AddAppPurpose::Watch);
    EXPECT_EQ(add.storefront(), QStringLiteral("gb"));
    EXPECT_FALSE(add.canAdd());
    ASSERT_TRUE(waitFor([&] { return !add.isLooking(); }));
    ASSERT_TRUE(add.fetched());
    EXPECT_EQ(add.fetched()->trackName, QStringLiteral("App 42"));
    EXPECT_EQ(store.requests().first().queryValue(QStringLiteral("country")),
              QStringLiteral("gb"));
}

TEST_F(AddAppRequestTest, AFailedLookupLeavesNoAppAndTheErrorText) {
    AddAppRequest& add = makeRequest();
    add.applyInitialValues(std::nullopt, std::nullopt, false);
    EXPECT_EQ(add.source(), AddAppSource::Link);
    // canLookUp() refuses blank input, and lookUp() called regardless fails at once: it does not
    // start looking, and the error quotes the three spaces as typed.
    add.setLink(QStringLiteral("   "));
    EXPECT_FALSE(add.canLookUp());
    add.lookUp();
    EXPECT_FALSE(add.isLooking());
    EXPECT_FALSE(add.fetched());
    EXPECT_EQ(add.error(), QStringLiteral("Cannot find an App Store id in \"   \"."));

    // A successful status with an empty result list still counts as a failed lookup. The old error
    // goes as soon as the new lookup starts, before its answer is waited for.
    store.answer("GET", QStringLiteral("/lookup"),
                 FakeAnswer::json(200, R"({"resultCount":0,"results":[]})"));
    add.setLink(QStringLiteral("77"));
    add.lookUp();
    EXPECT_FALSE(add.error());
    ASSERT_TRUE(waitFor([&] { return !add.isLooking(); }));
    EXPECT_FALSE(add.fetched());
    EXPECT_EQ(add.error(), QStringLiteral("iTunes lookup returned nothing for id 77 on the US "
                                          "storefront."));
}

TEST_F(AddAppRequestTest, ASupersededLookupNeverReplacesTheLaterOne) {
    Latch held;
    // Id 1 alone waits at the latch. Since the test goes on and id 2 is answered meanwhile, the
    // handler must run off the test's thread.
    store.handle("GET", QStringLiteral("/lookup"), [&held](const ReceivedRequest& request) {
        const qint64 id = request.queryValue(QStringLiteral("id")).toLongLong();
        if (id == 1) {
            held.wait();
        }
        return FakeAnswer::json(200, lookupBody(id, QStringLiteral("App %1").arg(id), {}));
    });
    AddAppRequest& add = makeRequest();
    add.setSource(AddAppSource::Link);
    add.setLink(QStringLiteral("https://apps.apple.com/us/app/a/id1"));
    add.lookUp();
    // Makes sure the first lookup has reached the store before the second replaces it; otherwise
    // there might be no late answer to ignore.
    ASSERT_TRUE(waitFor([&] { return store.requests().size() == 1; }));
    add.setLink(QStringLiteral("https://apps.apple.com/us/app/b/id2"));
    add.lookUp();
    ASSERT_TRUE(waitFor([&] { return add.fetched().has_value() && !add.isLooking(); }));
    EXPECT_EQ(add.fetched()->trackId, 2);

    // The first answer is written to the cache just before the lookup hands it over.
    held.countDown();
    const QString cached = services->analysis().cache()->filePath(
        QStringLiteral("listing"), QStringLiteral("listing-1-us"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(cached); }));
    EXPECT_EQ(add.fetched()->trackId, 2);
    EXPECT_FALSE(add.isLooking());

    // The link kept with the app is the one that was looked up, not the text edited since.
    add.setLink(QStringLiteral("edited afterwards"));
    ASSERT_TRUE(add.add());
    ASSERT_EQ(tracked().size(), 1);
    EXPECT_EQ(tracked().first()->appId(), QStringLiteral("2"));
    EXPECT_EQ(tracked().first()->link(), QStringLiteral("https://apps.apple.com/us/app/b/id2"));
    EXPECT_EQ(window.selectedApp(), tracked().first());
}

TEST_F(AddAppRequestTest, AddingATrackedAppUpdatesItInsteadOfAddingASecond) {
    answerLookups();
    // Tracked in us and added again in fr: the app id 5 alone decides that they are the same app.
    // The entry takes the new sentence and storefront and keeps the subtitle, which the request
    // was never given.
    auto existing = addTrackedApp(QStringLiteral("5"), QStringLiteral("us"));
    existing->setSubtitle(QStringLiteral("Kept"));
    AddAppRequest& add = makeRequest();
    add.setSource(AddAppSource::Link);
    add.setLink(QStringLiteral("  5\t"));
    add.setStorefront(QStringLiteral("fr"));
    add.setOneLiner(QStringLiteral("A new sentence."));
    add.lookUp();
    ASSERT_TRUE(waitFor([&] { return !add.isLooking(); }));
    EXPECT_TRUE(add.isTracked(QStringLiteral("5")));
    bool closed = false;
    QObject::connect(&add, &AddAppRequest::finished, [&] { closed = true; });
    ASSERT_TRUE(add.add());
    EXPECT_TRUE(closed);
    ASSERT_EQ(tracked().size(), 1);
    EXPECT_EQ(existing->oneLiner(), QStringLiteral("A new sentence."));
    EXPECT_EQ(existing->subtitle(), QStringLiteral("Kept"));
    EXPECT_EQ(existing->storefront(), QStringLiteral("fr"));
}

TEST_F(AddAppRequestTest, AReleasedRequestEndsOnlyOnceItsLookupIsOver) {
    Latch held;
    store.handle("GET", QStringLiteral("/lookup"), [&held](const ReceivedRequest&) {
        held.wait();
        return FakeAnswer::json(200, lookupBody(9, QStringLiteral("Nine"), {}));
    });
    AddAppRequest& add = makeRequest();
    add.setLink(QStringLiteral("9"));
    add.lookUp();
    // The latch still holds the answer, so the lookup cannot be over and the request has to
    // outlive its release. After the last wait add refers to a destroyed object; request is what
    // to look at.
    add.release();
    QCoreApplication::processEvents();
    EXPECT_FALSE(request.isNull());
    held.countDown();
    EXPECT_TRUE(waitFor([&] { return request.isNull(); }));
}

} // namespace
} // namespace vantora::test
