/*
 * Follows an app's facts from a lookup record to a table row. AppInfo::fromApp reduces an
 * ITunesApp to the facts shown, AppInfoRow formats them or falls back to what it already holds,
 * and AppInfoStore fetches and keeps them by id. The store's requests are asynchronous: ids are in
 * flight as soon as request returns, and the event loop has to run before the answers can be read.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include "appstore/AppInfoRow.h"
#include "appstore/AppInfoStore.h"
#include "appstore/StoreFeed.h"
#include "support/AppStoreTestSupport.h"

namespace vantora {
namespace {

using test::FakeAnswer;

// Lets the event loop run until the condition holds or five seconds have passed.
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before events are handled, so one that already holds returns without
    // running the loop. Handling events in slices of at most 10 ms keeps the time limit effective.
    while (!condition() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asks once more, so the result tells a condition met in the last slice from a real time-out.
    return condition();
}

// Seller and artist, the two artworks and the two genre sources all differ, so a test can tell
// which source a fact came from.
ITunesApp fullApp() {
    ITunesApp app;
    app.trackId = 42;
    app.trackName = "Tide Charts";
    app.sellerName = "Sea Co";
    app.artistName = "Sea Artist";
    app.genres = QStringList{"Weather", "Travel"};
    app.primaryGenreName = "Navigation";
    app.userRatingCount = 1234;
    app.averageUserRating = 4.46;
    app.artworkUrl100 = "https://img/100.png";
    app.artworkUrl512 = "https://img/512.png";
    app.formattedPrice = "Free";
    app.version = "2.1";
    app.currentVersionReleaseDate = "2024-03-05T08:00:00Z";
    app.trackViewUrl = "https://apps.apple.com/us/app/id42";
    return app;
}

TEST(AppInfoTest, TakesEachFactFromItsFirstPresentSource) {
    const AppInfo full = AppInfo::fromApp(fullApp());
    EXPECT_EQ(full.id, "42");
    EXPECT_EQ(full.seller, "Sea Co");
    EXPECT_EQ(full.artworkURL, "https://img/100.png");
    EXPECT_EQ(full.genre, "Navigation");
    EXPECT_EQ(full.updatedAt, QDateTime(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC));

    // Removes each preferred source in turn: the artist stands in for the seller, the larger
    // artwork for the smaller, and the first listed genre for the primary one. A missing rating
    // stays absent, while a missing count becomes 0.
    ITunesApp sparse = fullApp();
    sparse.sellerName.reset();
    sparse.artworkUrl100.reset();
    sparse.primaryGenreName.reset();
    sparse.averageUserRating.reset();
    sparse.userRatingCount.reset();
    const AppInfo fallback = AppInfo::fromApp(sparse);
    EXPECT_EQ(fallback.seller, "Sea Artist");
    EXPECT_EQ(fallback.artworkURL, "https://img/512.png");
    EXPECT_EQ(fallback.genre, "Weather");
    EXPECT_EQ(fallback.rating, std::nullopt);
    EXPECT_EQ(fallback.ratingCount, 0);

    // With the second sources gone as well, the texts come out empty.
    sparse.artistName.reset();
    sparse.genres = QStringList();
    const AppInfo bare = AppInfo::fromApp(sparse);
    EXPECT_EQ(bare.seller, "");
    EXPECT_EQ(bare.genre, "");
}

TEST(AppInfoTest, ReadsOnlyInternetDatesAndTimes) {
    struct Case {
        const char* text;
        bool parses;
    };
    // A date needs a time and an offset to be accepted, and out-of-range parts such as month 13,
    // hour 24 or second 60 are refused.
    for (const Case& c :
         {Case{"2024-03-05T08:00:00Z", true}, Case{"2024-03-05T10:00:00+02:00", true},
          Case{"2024-03-05", false}, Case{"2024-03-05T08:00:00", false},
          Case{"2024-13-05T08:00:00Z", false}, Case{"2024-03-04T24:00:00Z", false},
          Case{"2024-03-05T08:00:60Z", false}, Case{"soon", false}}) {
        SCOPED_TRACE(c.text);
        const auto moment = parseInternetDateTime(c.text);
        EXPECT_EQ(moment.has_value(), c.parses);
        // The feed's reader follows the same rule.
        EXPECT_EQ(parseFeedDate(c.text), moment);
        if (moment) {
            // Both accepted texts name one moment: 10:00 at +02:00 is 08:00 UTC.
            EXPECT_EQ(moment->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC));
        }
    }
}

TEST(AppInfoRowTest, ShowsTheFallbacksUntilTheFactsArrive) {
    // Fixes the grouping in "1,234" and the month name in "Mar 2024", whatever the machine's own
    // locale is. The default is process-wide, so it is put back at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppInfoRow row{"42", "Saved name", std::nullopt, "note", 3, KindBadgeKind::yourKind};
    const AppInfoRowContent waiting = row.content(std::nullopt);
    EXPECT_EQ(waiting.name, "Saved name");
    EXPECT_EQ(waiting.detail, "Loading App Store info…");
    EXPECT_EQ(waiting.position, 3);
    EXPECT_EQ(waiting.badge, KindBadgeKind::yourKind);
    row.fallbackDetail = "Saved detail";
    EXPECT_EQ(row.content(std::nullopt).detail, "Saved detail");

    AppInfo info = AppInfo::fromApp(fullApp());
    const AppInfoRowContent shown = row.content(info);
    EXPECT_EQ(shown.name, "Tide Charts");
    // The average of 4.46 is shown with one decimal, as 4.5.
    EXPECT_EQ(shown.detail, "Navigation · ★ 4.5 · 1,234 ratings · Free · updated Mar 2024");
    EXPECT_EQ(shown.storeURL, QUrl("https://apps.apple.com/us/app/id42"));
    EXPECT_EQ(shown.note, "note");

    // Absent facts drop out together with their separators. The count has no absent state, so it
    // stays as "0 ratings".
    info.rating.reset();
    info.ratingCount = 0;
    info.price.reset();
    info.updatedAt.reset();
    info.storeURL = "not a link";
    EXPECT_EQ(row.content(info).detail, "Navigation · 0 ratings");
    EXPECT_EQ(row.content(info).storeURL, std::nullopt);
    // A record's link opens in the browser, so only web addresses become links.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "itms-apps://x/id1"}) {
        info.storeURL = QString::fromUtf8(link);
        EXPECT_EQ(row.content(info).storeURL, std::nullopt) << link;
    }
    QLocale::setDefault(QLocale::c());
}

// The base class is built before the store and destroyed after it, so the client pointer the store
// receives stays valid for the store's whole life.
class AppInfoStoreTest : public test::AppStoreClientTest {
protected:
    AppInfoStoreTest()
        : store(client.get()) {}

    // The answer is fixed and ignores which ids are asked for, which lets a test leave an id out
    // on purpose.
    void answerIds(const QList<qint64>& found) {
        server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody(found)));
    }
    // Gathers the ids of all logged lookups, however they were split into requests. Duplicates are
    // kept, so an id asked for twice would show up twice; sorting makes the order of requests
    // irrelevant.
    QStringList askedIds() const {
        QStringList ids;
        for (const auto& request : server.requests("GET", "/lookup")) {
            ids += request.queryValue("id").split(',');
        }
        ids.sort();
        return ids;
    }
    // An id leaves the in-flight set even when the lookup does not find it, so this also ends for
    // missed ids.
    bool settled() {
        return waitUntil([this] { return store.inFlight().isEmpty(); });
    }

    AppInfoStore store;
};

TEST_F(AppInfoStoreTest, OverlappingRequestsLookEachIdUpOnce) {
    answerIds({1, 2, 3});
    int changes = 0;
    QObject::connect(&store, &AppInfoStore::changed, &store, [&changes] { ++changes; });
    store.request({"1", "2"}, "us");
    // Id "2" is already in flight from the first call, so only "3" is new.
    store.request({"2", "3"}, "us");
    EXPECT_EQ(store.inFlight(), QSet<QString>({"1", "2", "3"}));
    // The event loop has not run yet: each call announced its newly in-flight ids by itself.
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(settled());
    EXPECT_EQ(askedIds(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(store.infos().value("3").name, "App 3");

    server.clearLog();
    changes = 0;
    // Both ids are known by now, so the call sends nothing and announces nothing.
    store.request({"1", "3"}, "us");
    EXPECT_TRUE(changes == 0);
    EXPECT_TRUE(store.inFlight().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AppInfoStoreTest, AnIdTheLookupMissesIsAskedForAgainLater) {
    answerIds({1});
    store.request({"1", "9"}, "us");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(store.infos().contains("1"));
    EXPECT_FALSE(store.infos().contains("9"));

    server.clearLog();
    answerIds({9});
    // The known "1" is left out and only the missed "9" is asked for, so a miss is not remembered
    // as an answer.
    store.request({"1", "9"}, "us");
    EXPECT_EQ(store.inFlight(), QSet<QString>({"9"}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(askedIds(), QStringList({"9"}));
    EXPECT_TRUE(store.infos().contains("9"));
}

TEST_F(AppInfoStoreTest, SeedingAddsOnlyUnknownApps) {
    ITunesApp first = fullApp();
    store.seed({first});
    ITunesApp renamed = first;
    renamed.trackName = "Renamed";
    ITunesApp other = first;
    other.trackId = 7;
    int changes = 0;
    QObject::connect(&store, &AppInfoStore::changed, &store, [&changes] { ++changes; });
    // Id 42 is known and keeps its first name; id 7 is new and is added. The whole batch gives one
    // signal.
    store.seed({renamed, other});
    EXPECT_EQ(store.infos().value("42").name, "Tide Charts");
    EXPECT_EQ(store.infos().value("7").name, "Tide Charts");
    EXPECT_EQ(changes, 1);

    // Setting equal contents is not a change and gives no signal.
    store.setInfos(store.infos());
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace vantora
