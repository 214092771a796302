/*
 * Tests looking up many apps at once, where each app has its own cache file named by storefront
 * and id. Fresh files are used as they are, the remaining ids are asked for in chunks, and the
 * answers are written back. When a chunk fails, old files stand in. The tests age or spoil files
 * and then read the request log to see which ids were asked for.
 */
#include <QFile>

#include "support/AppStoreTestSupport.h"

namespace vantora {
namespace {

using test::FakeAnswer;

class LookupManyTest : public test::AppStoreClientTest {
protected:
    void answerEveryId() {
        // Echoes the requested ids back as apps, so the result shows exactly what the client asked
        // for.
        server.handle("GET", "/lookup", [](const test::ReceivedRequest& request) {
            QList<qint64> found;
            for (const QString& id : request.queryValue("id").split(',')) {
                found.append(id.toLongLong());
            }
            return FakeAnswer::json(200, appsBody(found));
        });
    }
    QHash<QString, ITunesApp> lookupMany(const QStringList& ids) {
        return runVirtual(client->lookupMany(ids, "us"));
    }
};

TEST_F(LookupManyTest, AsksOnceForEachMissingIdFiftyAtATime) {
    answerEveryId();
    // One repeated id and 119 others make 120 distinct ids, sent as 50, 50 and 20.
    QStringList ids{"7", "7", "7"};
    for (int i = 1; i <= 119; ++i) {
        ids.append(QString::number(1000 + i));
    }
    EXPECT_EQ(lookupMany(ids).size(), 120);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].queryValue("id").split(',').size(), 50);
    EXPECT_EQ(requests[2].queryValue("id").split(',').size(), 20);
    EXPECT_EQ(requests[0].queryValue("id").split(u',').count("7"), 1);
    // Written without the release date, and fresh for a day.
    const QByteArray stored = *cache->read("appinfo", "us-7");
    EXPECT_FALSE(stored.contains("releaseDate"));
    server.clearLog();
    EXPECT_EQ(lookupMany(ids).size(), 120);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(lookupMany({}).isEmpty());
}

TEST_F(LookupManyTest, AFileIsFreshForExactlyOneDay) {
    answerEveryId();
    lookupMany({"1", "2"});
    // The limit is inclusive: at 86400 seconds the file still counts as fresh, and one second
    // later its id is asked for again.
    ageFile("appinfo", "us-1", 86400);
    ageFile("appinfo", "us-2", 86401);
    server.clearLog();
    lookupMany({"1", "2"});
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().queryValue("id"), "2");
}

TEST_F(LookupManyTest, FailedChunksFallBackToOldFiles) {
    answerEveryId();
    lookupMany({"1"});
    ageFile("appinfo", "us-1", 30 * 86400.0);
    // A refusal, and an answer whose bytes cannot be read.
    for (const FakeAnswer& failed : {FakeAnswer::json(503, "{}"), FakeAnswer::text(200, "<html>")}) {
        // Neither failure throws. Id 1 comes from its 30-day-old file, while id 2 has no file and
        // is left out, hence a size of 1. The old file must survive the first round to serve the
        // second.
        server.answer("GET", "/lookup", failed);
        const auto apps = lookupMany({"1", "2"});
        EXPECT_EQ(apps.size(), 1);
        EXPECT_EQ(apps.value("1").trackName, "App 1");
    }
}

TEST_F(LookupManyTest, OmittedIdsAreAbsentAndBadFilesAreReplaced) {
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody({5})));
    // Valid JSON that is not an app is treated like a missing file, so id 5 is asked for and its
    // file overwritten.
    cache->write("{\"not\":\"an app\"}", "appinfo", "us-5");
    const auto apps = lookupMany({"5", "6"});
    EXPECT_TRUE(apps.contains("5"));
    EXPECT_FALSE(apps.contains("6"));
    // An id that the answer omits leaves no file behind, so its absence is not cached.
    EXPECT_FALSE(cache->read("appinfo", "us-6"));
    EXPECT_EQ(ITunesApp::decode(*cache->read("appinfo", "us-5")).trackId, 5);
}

TEST_F(LookupManyTest, IdsAndCodesThatCannotNameAFileFindNothing) {
    answerEveryId();
    // Bad ids are dropped before a request or a file name is made from them, even "5/", which
    // begins with a valid digit.
    EXPECT_TRUE(lookupMany({"../5", "5/", "x"}).isEmpty());
    EXPECT_TRUE(runVirtual(client->lookupMany({"5"}, "../u")).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace vantora
