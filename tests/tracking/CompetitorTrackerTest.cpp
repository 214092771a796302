/*
 * Runs CompetitorTracker against a fake store and checks the snapshots it takes, the requests it
 * spends on them and the files it keeps. Most tests set the lookup and chart answers first, run a
 * daily check to its end, then read the tracker's snapshots and the server's log. Clearing that
 * log between checks makes the later counts cover the later check alone. The comparison and file
 * tests put snapshots in place directly instead.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "TrackingFixture.h"
#include "platform/AppPaths.h"
#include "support/TestStrings.h"
#include "tracking/CompetitorTracker.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::q;
using test::ReceivedRequest;
using test::words;

// The rating count follows from the id, so app 2 has 200 ratings and a snapshot can be told by its
// numbers.
QJsonObject app(qint64 id, std::optional<qint64> genreId) {
    QJsonObject object{{q("trackId"), id},
                       {q("trackName"), q("App %1").arg(id)},
                       {q("userRatingCount"), id * 100},
                       {q("averageUserRating"), 4.5}};
    test::setGenre(object, genreId);
    return object;
}

class CompetitorTrackerTest : public test::TrackingFixture {
protected:
    // Returns once the check has finished, so the results can be read straight after it.
    void check(const QString& key, const QString& storefront, const QStringList& ids,
               bool force = false) {
        runVirtual(tracker.checkDaily(key, storefront, ids, force));
    }

    // Keeps the tracker's own order, which lets the tests check by index where a snapshot stands.
    QList<CompetitorSnapshot> today(const QString& key) const {
        QList<CompetitorSnapshot> found;
        for (const CompetitorSnapshot& snapshot : tracker.snapshots().value(key)) {
            if (snapshot.date == q("2026-03-10")) {
                found.append(snapshot);
            }
        }
        return found;
    }

    QString competitorFile(const QString& key) const {
        return AppPaths::inApplicationSupport(q("competitors/") + key + q(".json"));
    }

    CompetitorTracker tracker{client};
};

// Positions count from 1 within each chart. App 1 is third in the overall chart 9, 2, 1 and first
// in its genre's grossing chart; app 2 is second overall and second in the free chart 5, 2. A
// chart that does not list an app leaves that position empty.
TEST_F(CompetitorTrackerTest, SnapshotsEachAppOnceADayWithItsChartPositions) {
    answerLookup({app(1, 6000), app(2, 6000)});
    answerChart(q("us"), q("topgrossingapplications"), {}, words({"9", "2", "1"}));
    // The repeated id must not move app 1: its first place counts.
    answerChart(q("us"), q("topgrossingapplications"), q("6000"), words({"1", "1"}));
    answerChart(q("us"), q("topfreeapplications"), q("6000"), words({"5", "2"}));
    // The repeated 2 is looked up once, and the upper-case storefront is sent and stored in lower
    // case.
    check(q("1"), q("US"), words({"1", "2", "2", "3"}));

    const QList<ReceivedRequest> lookups = server.requests("GET", "/lookup");
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups[0].queryValue("id"), q("1,2,3"));
    EXPECT_EQ(lookups[0].queryValue("country"), q("us"));
    // Two apps of one genre share its two charts.
    EXPECT_EQ(requestCount(q("/us/rss/")), 3);

    const CompetitorSnapshot first{{100, 4.5, 6000, q("Games"), 1, std::nullopt, 3},
                                   q("2026-03-10"), q("us"), q("1")};
    const CompetitorSnapshot second{{200, 4.5, 6000, q("Games"), std::nullopt, 2, 2},
                                    q("2026-03-10"), q("us"), q("2")};
    EXPECT_EQ(tracker.snapshots().value(q("1")), (QList<CompetitorSnapshot>{first, second}));
    EXPECT_TRUE(tracker.running().isEmpty());
    const QJsonArray written = readJsonFile(competitorFile(q("1"))).value(u"snapshots").toArray();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(CompetitorSnapshot::fromJson(written[1].toObject()), second);
    // A missing position leaves its key out of the file altogether.
    EXPECT_FALSE(written[1].toObject().contains(u"grossingRank"));

    // Later the same day only the app the store did not return is due, looked up alone.
    server.clearLog();
    check(q("1"), q("us"), words({"1", "2", "3"}));
    ASSERT_EQ(server.requests("GET", "/lookup").size(), 1);
    EXPECT_EQ(server.requests("GET", "/lookup")[0].queryValue("id"), q("3"));
    // App 3 is absent again and brings no genre, so two of the three chart requests fall away.
    EXPECT_EQ(requestCount(q("/us/rss/")), 1);
    server.clearLog();
    check(q("1"), q("us"), words({"1", "2"}));
    EXPECT_TRUE(server.requests().isEmpty());

    // Another storefront is a check of its own; history finds it in any case.
    check(q("1"), q("gb"), words({"2"}));
    EXPECT_EQ(tracker.history(q("1"), q("GB"), q("2")).size(), 1);
    EXPECT_EQ(tracker.history(q("1"), q("us"), q("2")).size(), 1);
}

// Without a genre the overall grossing chart serves for both grossing positions, so two requests
// are enough: app 7 is first in that chart and gets 1 twice, and second among the free apps.
TEST_F(CompetitorTrackerTest, AnAppWithoutGenreUsesTheChartsOfAllGenres) {
    answerLookup({app(7, std::nullopt)});
    answerChart(q("us"), q("topgrossingapplications"), {}, words({"7"}));
    answerChart(q("us"), q("topfreeapplications"), {}, words({"3", "7"}));
    check(q("1"), q("us"), words({"7"}));
    EXPECT_EQ(requestCount(q("/us/rss/")), 2);
    const QList<CompetitorSnapshot> taken = today(q("1"));
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken[0].grossingRank, 1);
    EXPECT_EQ(taken[0].overallGrossingRank, 1);
    EXPECT_EQ(taken[0].freeRank, 2);
    EXPECT_EQ(taken[0].genreId, std::nullopt);
}

TEST_F(CompetitorTrackerTest, AFailedChartLeavesItsPositionsOutAndTheSnapshotCounts) {
    answerLookup({app(7, 6000)});
    answerChart(q("us"), q("topgrossingapplications"), {}, words({"7"}));
    answerChart(q("us"), q("topgrossingapplications"), q("6000"), words({"7"}));
    // The genre's free chart is not served: the fake answers 404.
    check(q("1"), q("us"), words({"7"}));
    ASSERT_EQ(today(q("1")).size(), 1);
    EXPECT_EQ(today(q("1"))[0].freeRank, std::nullopt);
    EXPECT_EQ(today(q("1"))[0].grossingRank, 1);
    server.clearLog();
    check(q("1"), q("us"), words({"7"}));
    // The incomplete snapshot still counts as today's, so the failed chart is not asked for again
    // that day.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The forced check replaces only what the store returns. App 8 is missing from the second lookup
// and keeps its earlier snapshot; app 7's old one is taken out and the new one added at the end,
// which gives the order 8, 7.
TEST_F(CompetitorTrackerTest, ForceReplacesTodaysSnapshots) {
    answerLookup({app(7, std::nullopt), app(8, std::nullopt)});
    check(q("1"), q("us"), words({"7", "8"}));
    answerLookup({app(7, std::nullopt)});
    answerChart(q("us"), q("topgrossingapplications"), {}, words({"7"}));
    check(q("1"), q("us"), words({"7", "8"}), true);
    const QList<CompetitorSnapshot> taken = today(q("1"));
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken[0].appId, q("8"));
    EXPECT_EQ(taken[1].appId, q("7"));
    EXPECT_EQ(taken[1].overallGrossingRank, 1);
}

TEST_F(CompetitorTrackerTest, ASecondCheckOfARunningKeyReturnsAtOnce) {
    FakeAnswer slow = FakeAnswer::json(200, lookupBody({app(7, std::nullopt)}));
    // The delay keeps the first check waiting for its answer while the second is started.
    slow.delayMs = 150;
    server.answer("GET", "/lookup", slow);
    QCoro::Task<void> first = tracker.checkDaily(q("1"), q("us"), words({"7"}));
    // The task runs up to its first wait as soon as it is called, so the key is already marked as
    // running.
    EXPECT_TRUE(tracker.running().contains(q("1|us")));
    // The storefront's case makes no difference to the key, and even a forced check gives way to
    // the running one.
    runVirtual(tracker.checkDaily(q("1"), q("US"), words({"7"}), true));
    runVirtual(std::move(first));
    EXPECT_EQ(server.requests("GET", "/lookup").size(), 1);
    EXPECT_TRUE(tracker.running().isEmpty());
    EXPECT_EQ(today(q("1")).size(), 1);
}

// Days are counted back from the app's newest snapshot, not from the clock, and the newest
// snapshot on or before that day is taken. With days 1, 2 and 10 and 7 back, the target is the
// 3rd, so the 2nd is found; with only the 10th there is nothing that old. Zero days back gives the
// newest itself.
TEST_F(CompetitorTrackerTest, ComparisonLooksAboutSoManyDaysBack) {
    auto snapshotsOn = [](const QList<int>& days) {
        QList<CompetitorSnapshot> list;
        for (int day : days) {
            list.append(
                CompetitorSnapshot{{}, QDate(2026, 1, day).toString(u"yyyy-MM-dd"), q("us"), q("7")});
        }
        return list;
    };
    struct Case {
        QList<int> days;
        int back;
        std::optional<QString> expected;
    };
    const QList<Case> cases{
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 7, q("2026-01-03")},
        {{1, 2, 10}, 7, q("2026-01-02")},
        {{10}, 7, std::nullopt},
        {{1, 10}, 0, q("2026-01-10")},
        {{}, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        tracker.setSnapshots({{q("1"), snapshotsOn(c.days)}});
        const auto found = tracker.comparisonSnapshot(q("1"), q("US"), q("7"), c.back);
        EXPECT_EQ(found ? std::optional<QString>(found->date) : std::nullopt, c.expected);
    }
}

TEST_F(CompetitorTrackerTest, FilesReadStrictlyAndABadOneIsSetAside) {
    QDir().mkpath(AppPaths::inApplicationSupport(q("competitors")));
    // The file closes when the lambda returns, so its content is written out before the tracker
    // loads it.
    auto writeFile = [this](const QString& key, const QByteArray& content) {
        QFile file(competitorFile(key));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // A null rating and an unknown key are both accepted.
    writeFile(q("1"), R"({"snapshots":[{"date":"2026-03-01","storefront":"us","appId":"7",
                          "rating":null,"extra":true}]})");
    // The missing appId makes the whole file unreadable.
    writeFile(q("2"), R"({"snapshots":[{"date":"2026-03-01","storefront":"us"}]})");
    tracker.load(q("1"));
    tracker.load(q("2"));
    EXPECT_EQ(tracker.snapshots().value(q("1")).size(), 1);
    EXPECT_TRUE(tracker.snapshots().value(q("2")).isEmpty());
    // The key is present with an empty list even after a failed read.
    EXPECT_TRUE(tracker.snapshots().contains(q("2")));
    const QStringList files = filesIn(AppPaths::inApplicationSupport(q("competitors")));
    // The good file stays under its name, and the bad one is renamed rather than deleted.
    EXPECT_EQ(files.size(), 2);
    EXPECT_EQ(files.filter(q("2.json.unreadable-")).size(), 1);
}

} // namespace
} // namespace vantora
