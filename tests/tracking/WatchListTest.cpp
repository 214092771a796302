#include <functional>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QTimer>

#include "TrackingFixture.h"
#include "platform/AppPaths.h"
#include "support/TestStrings.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/WatchStore.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::q;
using test::ReceivedRequest;
using test::words;

QJsonObject detail(qint64 id, std::optional<qint64> genreId = std::nullopt) {
    QJsonObject object{{q("trackId"), id},
                       {q("trackName"), q("Store %1").arg(id)},
                       {q("sellerName"), q("Maker")},
                       {q("version"), q("1.0")},
                       {q("userRatingCount"), 10},
                       {q("artworkUrl100"), q("https://img/100.png")},
                       {q("trackViewUrl"), q("https://apps.apple.com/us/app/id%1").arg(id)},
                       {q("ipadScreenshotUrls"), QJsonArray{q("https://img/ipad.png")}},
                       {q("screenshotUrls"), QJsonArray{}}};
    test::setGenre(object, genreId);
    return object;
}

class WatchListTest : public test::TrackingFixture {
protected:
    WatchedApp add(const QString& appId, const QString& storefront, const QString& name,
                   std::optional<QString> seller = std::nullopt,
                   std::optional<QString> ownAppId = std::nullopt) {
        return runVirtual(store.add(appId, storefront, name, seller, std::nullopt,
                                    q("https://example.com/own"), ownAppId));
    }

    void check(std::optional<QStringList> keys = std::nullopt, bool force = false) {
        runVirtual(store.check(keys, force));
    }

    // Thirty apps of one storefront watched, with the store's answers for each; a day of each is
    // recorded while the store is still checking them is told to `recorded` until the
    // connection handed back is cut.
    QMetaObject::Connection watchThirtyApps(qint64 firstId, std::function<void()> recorded) {
        QList<QJsonObject> records;
        QList<WatchedApp> apps;
        for (qint64 id = firstId; id < firstId + 30; ++id) {
            records.append(detail(id));
            apps.append(WatchedApp{QString::number(id), q("us"), q("App"), std::nullopt,
                                   std::nullopt, std::nullopt, clock.now(), std::nullopt});
        }
        answerLookup(records);
        store.loadIfNeeded();
        store.setApps(apps);
        return QObject::connect(&store, &WatchStore::appChanged, &store,
                                [this, recorded](const QString& key) {
                                    const QList<WatchSnapshot> days = store.snapshots().value(key);
                                    if (store.running().contains(key) && !days.isEmpty() &&
                                        days.last().date == clock.today()) {
                                        recorded();
                                    }
                                });
    }

    // What the file holds once the saves asked so far have landed.
    int savedSnapshots(const QString& key) {
        store.waitForSaves();
        QFile file(AppPaths::inApplicationSupport(q("watch.json")));
        return readJsonFile(file.fileName())
            .value(u"snapshots")
            .toObject()
            .value(key)
            .toArray()
            .size();
    }

    CompetitorTracker market{client};
    WatchStore store{client, &market};
};

TEST_F(WatchListTest, AddingPutsTheAppOnTheListAndTakesTodaysSnapshot) {
    answerLookup({detail(5)});
    answerChart(q("us"), q("topgrossingapplications"), {}, words({"9", "5"}));
    answerChart(q("us"), q("topfreeapplications"), {}, words({"5"}));
    const WatchedApp app = add(q("5"), q("US"), q("Given"));

    EXPECT_EQ(app.storefront, q("us"));
    EXPECT_EQ(app.id(), q("5|us"));
    // Refreshed from the store's record.
    EXPECT_EQ(app.name, q("Store 5"));
    EXPECT_EQ(app.seller, q("Maker"));
    EXPECT_EQ(app.artworkURL, q("https://img/100.png"));
    EXPECT_EQ(app.storeURL, q("https://apps.apple.com/us/app/id5"));
    EXPECT_EQ(app.addedAt, clock.now());
    EXPECT_EQ(store.apps(), QList<WatchedApp>{app});

    const QList<WatchSnapshot> history = store.history(q("5|us"));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].date, q("2026-03-10"));
    EXPECT_EQ(history[0].version, q("1.0"));
    EXPECT_EQ(history[0].screenshots, QStringList{q("https://img/ipad.png")});
    // Without a genre both grossing positions come from the all-genres chart.
    EXPECT_EQ(history[0].grossingRank, 2);
    EXPECT_EQ(history[0].overallGrossingRank, 2);
    EXPECT_EQ(history[0].freeRank, 1);
    EXPECT_EQ(history[0].fromCompetitors, std::nullopt);
    EXPECT_EQ(requestCount(q("/us/rss/")), 2);
    EXPECT_EQ(savedSnapshots(q("5|us")), 1);
    EXPECT_TRUE(store.running().isEmpty());

    // Adding it again, in another case, refreshes the same entry without a request.
    server.clearLog();
    const WatchedApp again = add(q("5"), q("us"), q("Renamed"), q("New Seller"), q("77"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(store.apps().size(), 1);
    EXPECT_EQ(again.name, q("Renamed"));
    EXPECT_EQ(again.seller, q("New Seller"));
    EXPECT_EQ(again.artworkURL, q("https://img/100.png"));
    EXPECT_EQ(again.storeURL, app.storeURL);
    EXPECT_EQ(again.ownAppId, std::nullopt);
    EXPECT_EQ(again.addedAt, app.addedAt);
    EXPECT_TRUE(store.isWatching(q("5"), q("US")));
    EXPECT_FALSE(store.watchedApp(q("5|US")).has_value());
}

TEST_F(WatchListTest, ACompetitorBringsItsEarlierSnapshotsAlong) {
    market.setSnapshots(
        {{q("1"),
          {CompetitorSnapshot{{40, 4.0, 6000, q("Games"), 3, 4, 5}, q("2026-03-08"), q("us"), q("5")},
           CompetitorSnapshot{{1}, q("2026-03-09"), q("gb"), q("5")},
           CompetitorSnapshot{{50}, q("2026-03-09"), q("us"), q("5")},
           CompetitorSnapshot{{60}, q("2026-03-10"), q("us"), q("5")}}}});
    answerLookup({detail(5, 6000)});
    add(q("5"), q("us"), q("Rival"), std::nullopt, q("1"));

    const QList<WatchSnapshot> history = store.history(q("5|us"));
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0].date, q("2026-03-08"));
    EXPECT_EQ(history[0].name, q("Rival"));
    EXPECT_EQ(history[0].fromCompetitors, true);
    EXPECT_EQ(history[0].ratingCount, 40);
    EXPECT_EQ(history[0].grossingRank, 3);
    EXPECT_EQ(history[0].genre, q("Games"));
    EXPECT_TRUE(history[0].screenshots.isEmpty());
    EXPECT_EQ(history[0].version, std::nullopt);
    EXPECT_EQ(history[1].ratingCount, 50);
    EXPECT_EQ(history[2].date, q("2026-03-10"));
    EXPECT_EQ(history[2].fromCompetitors, std::nullopt);
    EXPECT_EQ(store.apps()[0].ownAppId, q("1"));
}

TEST_F(WatchListTest, AnAppTheStoreDoesNotReturnGetsAMessage) {
    answerLookup({detail(5)});
    add(q("5"), q("us"), q("Five"));
    const WatchedApp gone = add(q("6"), q("us"), q("Six"));
    EXPECT_EQ(gone.name, q("Six"));
    EXPECT_TRUE(store.history(q("6|us")).isEmpty());
    EXPECT_EQ(store.errors().value(q("6|us")),
              q("Apple's lookup returned nothing for it in the United States. It may have been "
                "removed from the store there."));

    // Both due on the next day; one lookup for the storefront, and the message goes on success.
    clock.advance(86400);
    answerLookup({detail(5), detail(6)});
    server.clearLog();
    check();
    const QList<ReceivedRequest> lookups = server.requests("GET", "/lookup");
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups[0].queryValue("id"), q("5,6"));
    EXPECT_TRUE(store.errors().isEmpty());
    EXPECT_EQ(store.history(q("6|us")).size(), 1);
}

TEST_F(WatchListTest, ChecksTakeOnlyWhatIsDue) {
    answerLookup({detail(5, 6000), detail(6, 6000)});
    add(q("5"), q("us"), q("Five"));
    add(q("6"), q("us"), q("Six"));
    server.clearLog();
    check();
    check(QStringList{});
    check(QStringList{q("9|us")});
    EXPECT_TRUE(server.requests().isEmpty());

    // The next day: one lookup, and each chart of the shared genre once.
    clock.advance(86400);
    check();
    EXPECT_EQ(server.requests("GET", "/lookup").size(), 1);
    EXPECT_EQ(requestCount(q("/us/rss/topgrossingapplications/limit=200/genre=6000")), 1);
    EXPECT_EQ(requestCount(q("/us/rss/topfreeapplications/limit=200/genre=6000")), 1);
    EXPECT_EQ(requestCount(q("/us/rss/")), 3);

    // A forced check of one app replaces today's snapshot.
    QJsonObject changed = detail(5, 6000);
    changed.insert(q("version"), q("2.0"));
    answerLookup({changed});
    check(QStringList{q("5|us")}, true);
    const QList<WatchSnapshot> history = store.history(q("5|us"));
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[1].version, q("2.0"));
}

// A storefront's many answers are recorded a few at a time, the event loop turning between, so
// that what each redraws never holds the window for all of them.
TEST_F(WatchListTest, AStorefrontsManyAnswersAreRecordedAFewATurn) {
    // The turn each app's day was recorded in, counted by a timer that fires once a turn.
    int turn = 0;
    QMap<int, int> recordedInTurn;
    const auto recording = watchThirtyApps(100, [&] { ++recordedInTurn[turn]; });
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&turn] { ++turn; });
    turns.start();
    check();
    QObject::disconnect(recording);
    int recorded = 0;
    for (const int count : std::as_const(recordedInTurn)) {
        EXPECT_LE(count, 6);
        recorded += count;
    }
    EXPECT_EQ(recorded, 30);
    EXPECT_GE(recordedInTurn.size(), 5);
}

// Between those parts the check rests for a frame, long enough for the window to lay out and
// draw what the last part changed and fall idle: a timer of half a frame, started before the
// check, fires between every two parts.
TEST_F(WatchListTest, AStorefrontsPartsAreAFrameApart) {
    int fired = 0;
    // The firings counted as each app's day is recorded, in the order they are recorded.
    QList<int> firedAtRecord;
    const auto recording = watchThirtyApps(200, [&] { firedAtRecord << fired; });
    QTimer halfFrame;
    halfFrame.setTimerType(Qt::PreciseTimer);
    halfFrame.setInterval(8);
    QObject::connect(&halfFrame, &QTimer::timeout, [&fired] { ++fired; });
    halfFrame.start();
    check();
    QObject::disconnect(recording);
    ASSERT_EQ(firedAtRecord.size(), 30);
    // Parts are six apps at most: each seventh app begins a new part, after a firing.
    for (qsizetype index = 6; index < firedAtRecord.size(); index += 6) {
        EXPECT_GT(firedAtRecord[index], firedAtRecord[index - 1]) << "the part from app " << index;
    }
}

TEST_F(WatchListTest, RemovingTakesTheAppItsHistoryAndItsMessage) {
    answerLookup({});
    add(q("6"), q("us"), q("Six"));
    ASSERT_TRUE(store.errors().contains(q("6|us")));
    store.remove(q("6|us"));
    EXPECT_TRUE(store.apps().isEmpty());
    EXPECT_TRUE(store.errors().isEmpty());
    EXPECT_TRUE(store.history(q("6|us")).isEmpty());
    store.waitForSaves();
    EXPECT_TRUE(readJsonFile(AppPaths::inApplicationSupport(q("watch.json")))
                    .value(u"apps")
                    .toArray()
                    .isEmpty());
}

TEST_F(WatchListTest, AResultForAnAppRemovedDuringItsCheckIsDropped) {
    FakeAnswer slow = FakeAnswer::json(200, lookupBody({detail(5)}));
    slow.delayMs = 150;
    server.answer("GET", "/lookup", slow);
    QCoro::Task<WatchedApp> adding = store.add(q("5"), q("us"), q("Five"), std::nullopt,
                                               std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(store.running().contains(q("5|us")));
    // A second check leaves the app to the first.
    runVirtual(store.check(std::nullopt, true));
    store.remove(q("5|us"));
    const WatchedApp answered = runVirtual(std::move(adding));
    EXPECT_EQ(answered.name, q("Five"));
    EXPECT_TRUE(store.apps().isEmpty());
    EXPECT_TRUE(store.snapshots().isEmpty());
    EXPECT_TRUE(store.running().isEmpty());
    EXPECT_EQ(server.requests("GET", "/lookup").size(), 1);
}

} // namespace
} // namespace vantora
