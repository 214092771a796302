/*
 * Checks that watched apps and their daily snapshots survive the trip to JSON and back, and that
 * the sums over a history come out right. Small helpers build snapshots from dates, and the tests
 * pass them straight to the record types. The daylight saving row relies on a time zone whose
 * clocks go forward on 8 March 2026.
 */
#include <gtest/gtest.h>

#include "platform/JsonDecode.h"
#include "support/TestStrings.h"
#include "tracking/WatchSnapshot.h"
#include "tracking/WatchedApp.h"

namespace vantora {
namespace {

using test::q;

WatchSnapshot on(const QString& date, std::optional<qint64> ratingCount = std::nullopt) {
    WatchSnapshot snapshot;
    snapshot.date = date;
    snapshot.name = q("App");
    snapshot.ratingCount = ratingCount;
    return snapshot;
}

// The days may leave gaps, which is how the comparison cases below describe missing snapshots.
// They are kept in the order given, so list them oldest first.
QList<WatchSnapshot> daily(int year, int month, const QList<int>& days) {
    QList<WatchSnapshot> history;
    for (int day : days) {
        history.append(on(QDate(year, month, day).toString(u"yyyy-MM-dd")));
    }
    return history;
}

TEST(WatchRecordsTest, WatchedAppsKeepTheirDatesFrom2001) {
    WatchedApp app{q("123"),
                   q("us"),
                   q("Maps"),
                   q("Seller"),
                   std::nullopt,
                   std::nullopt,
                   QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC),
                   q("9")};
    const QJsonObject object = app.toJson();
    // Dates are stored as seconds since the start of 2001 in UTC, so midnight on 2 January 2001 is
    // one day, 86400.
    EXPECT_EQ(object.value(u"addedAt").toDouble(), 86400.0);
    EXPECT_FALSE(object.contains(u"artworkURL"));
    EXPECT_EQ(WatchedApp::fromJson(object), app);
    EXPECT_EQ(app.id(), q("123|us"));
    EXPECT_EQ(app.storeLink(), QUrl(q("https://apps.apple.com/us/app/id123")));
    app.storeURL = q("https://apps.apple.com/us/app/maps/id123?uo=4");
    EXPECT_EQ(app.storeLink(), QUrl(*app.storeURL));
    // A stored address that cannot be parsed gives no link at all; the link built from storefront
    // and app id does not step in.
    app.storeURL = q("http://[bad");
    EXPECT_EQ(app.storeLink(), std::nullopt);

    const char* bad[] = {
        R"({"appId":"1","storefront":"us","name":"x"})",
        R"({"appId":"1","storefront":"us","name":"x","addedAt":"2001"})",
        R"({"appId":"1","storefront":"us","name":"x","addedAt":0,"seller":3})",
        R"({"appId":"1","storefront":"us","name":"x","addedAt":1e300})",
    };
    // In turn: addedAt missing, addedAt as text, an optional seller of the wrong type, and a
    // number too large to be a date.
    for (const char* text : bad) {
        EXPECT_THROW(WatchedApp::fromJson(parseJsonObject(text)), DecodingError) << text;
    }
}

TEST(WatchRecordsTest, SnapshotsRequireDateNameAndScreenshots) {
    WatchSnapshot full = on(q("2026-03-01"), 10);
    full.screenshots = {q("https://a/1.png")};
    full.fromCompetitors = true;
    full.rating = 4.5;
    EXPECT_EQ(WatchSnapshot::fromJson(full.toJson()), full);
    EXPECT_FALSE(full.toJson().contains(u"version"));
    EXPECT_THROW(WatchSnapshot::fromJson(parseJsonObject(R"({"date":"2026-03-01","name":"x"})")),
                 DecodingError);
    // An empty screenshots list is enough, a null price reads as absent, and an unknown key is
    // ignored.
    WatchSnapshot plain;
    plain.date = q("2026-03-01");
    plain.name = q("x");
    EXPECT_EQ(WatchSnapshot::fromJson(parseJsonObject(
                  R"({"date":"2026-03-01","name":"x","screenshots":[],"price":null,"more":1})")),
              plain);
}

TEST(WatchRecordsTest, ComparisonGoesBackWholeDaysOfSeconds) {
    struct Case {
        const char* name;
        QList<WatchSnapshot> history;
        int days;
        std::optional<QString> expected;
    };
    // The target is the newest day less the given days: 10 January less 7 is the 3rd. If that day
    // is missing, the nearest earlier one is taken, here the 2nd; if the history starts later, its
    // oldest, the 5th. A single snapshot has nothing to be compared with.
    const QList<Case> cases{
        {"every day", daily(2026, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 7, q("2026-01-03")},
        {"a gap", daily(2026, 1, {1, 2, 4, 5, 6, 7, 8, 9, 10}), 7, q("2026-01-02")},
        {"short history", daily(2026, 1, {5, 6, 7, 8, 9, 10}), 7, q("2026-01-05")},
        {"no days", daily(2026, 1, {5, 10}), 0, q("2026-01-10")},
        {"one snapshot", daily(2026, 1, {10}), 7, std::nullopt},
        // Clocks went forward on 8 March: seven days of seconds end on the 2nd.
        {"daylight saving", daily(2026, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 7, q("2026-03-02")},
    };
    for (const Case& c : cases) {
        const auto found = WatchSnapshot::comparisonSnapshot(c.history, c.days);
        EXPECT_EQ(found ? std::optional<QString>(found->date) : std::nullopt, c.expected) << c.name;
    }
}

TEST(WatchRecordsTest, RatingsPerWeekAndDaysBetween) {
    const QList<WatchSnapshot> history{on(q("2026-01-01"), 100), on(q("2026-01-03"), 150),
                                       on(q("2026-01-08"), 200)};
    // From 1 to 8 January the count grows from 100 to 200, so 100 in seven days; the 150 between
    // does not alter it.
    EXPECT_EQ(WatchSnapshot::ratingsPerWeek(history, 7), 100.0);
    EXPECT_EQ(WatchSnapshot::ratingsPerWeek(history, 0), std::nullopt);
    // A rate needs a rating count at both ends, so either one missing gives none.
    EXPECT_EQ(WatchSnapshot::ratingsPerWeek({on(q("2026-01-01"), 1), on(q("2026-01-08"))}, 7),
              std::nullopt);
    EXPECT_EQ(WatchSnapshot::ratingsPerWeek({on(q("2026-01-01")), on(q("2026-01-08"), 5)}, 7),
              std::nullopt);

    EXPECT_EQ(WatchSnapshot::daysBetween(q("2026-01-01"), q("2026-01-04")), 3);
    // One is the smallest answer: the same day, reversed dates and an unreadable date each give 1.
    EXPECT_EQ(WatchSnapshot::daysBetween(q("2026-01-04"), q("2026-01-04")), 1);
    EXPECT_EQ(WatchSnapshot::daysBetween(q("2026-01-04"), q("2026-01-01")), 1);
    // Across the spring and autumn clock changes of the tests' zone the count stays whole days.
    EXPECT_EQ(WatchSnapshot::daysBetween(q("2026-03-07"), q("2026-03-09")), 2);
    // These two days last 49 hours and the March pair 47, yet both count as 2.
    EXPECT_EQ(WatchSnapshot::daysBetween(q("2026-10-31"), q("2026-11-02")), 2);
    EXPECT_EQ(WatchSnapshot::daysBetween(q("2026-03-01"), q("2026-11-30")), 274);
    EXPECT_EQ(WatchSnapshot::daysBetween(q("soon"), q("2026-03-09")), 1);
}

} // namespace
} // namespace vantora
