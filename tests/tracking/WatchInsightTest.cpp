/*
 * Checks how WatchInsight turns a list of dated snapshots, oldest first, into insights listed
 * newest day first. Most tests build two snapshots that differ in chosen fields, call derive and
 * compare kinds, titles and details; the chart and description tests also call the helpers for one
 * comparison directly. The first snapshot of a history adds its own Started insight, which is why
 * the expected sizes and lists include one more entry than the change under test.
 */
#include <gtest/gtest.h>

#include "support/TestStrings.h"
#include "tracking/WatchInsight.h"

namespace vantora {
namespace {

using test::q;
using Kind = WatchInsight::Kind;

// Only the date and name are filled, the name being the same each time, so two of these differ
// just in the fields a test sets afterwards.
WatchSnapshot day(int dayOfMonth) {
    WatchSnapshot snapshot;
    snapshot.date = QDate(2026, 1, dayOfMonth).toString(u"yyyy-MM-dd");
    snapshot.name = q("App");
    return snapshot;
}

QStringList titles(const QList<WatchInsight>& insights) {
    QStringList list;
    for (const WatchInsight& insight : insights) {
        list.append(insight.title);
    }
    return list;
}

// A history whose consecutive pairs gain ratings at the given rates per day, a day apart, and
// then a last pair that gains `gained` over `days` days.
QList<WatchSnapshot> ratingHistory(const QList<qint64>& rates, qint64 gained, int days) {
    QList<WatchSnapshot> history;
    QDate date(2025, 1, 1);
    qint64 count = 1000;
    WatchSnapshot first;
    first.date = date.toString(u"yyyy-MM-dd");
    first.ratingCount = count;
    history.append(first);
    // Counts are running totals, so a rate is the difference between neighbours. Rates 1, 2, 2 and
    // a gain of 20 over one day give 1000, 1001, 1003, 1005 and 1025 on 1 to 5 January.
    auto next = [&](qint64 gain, int step) {
        date = date.addDays(step);
        count += gain;
        WatchSnapshot snapshot;
        snapshot.date = date.toString(u"yyyy-MM-dd");
        snapshot.ratingCount = count;
        history.append(snapshot);
    };
    for (qint64 rate : rates) {
        next(rate, 1);
    }
    next(gained, days);
    return history;
}

// Looks at the whole history, not just the last pair, so a case expecting no spike also requires
// that the earlier rates raise none.
bool spikes(const QList<WatchSnapshot>& history) {
    const QList<WatchInsight> insights = WatchInsight::derive(history);
    return std::any_of(insights.cbegin(), insights.cend(), [](const WatchInsight& insight) {
        return insight.kind == Kind::RatingSpike;
    });
}

TEST(WatchInsightTest, TheFirstSnapshotStartsTheHistory) {
    EXPECT_TRUE(WatchInsight::derive({}).isEmpty());
    EXPECT_EQ(WatchInsight::derive({day(1)}),
              (QList<WatchInsight>{
                  {q("2026-01-01"), Kind::Started, q("Vantora started watching"), std::nullopt}}));
    WatchSnapshot versioned = day(5);
    versioned.version = q("2.0");
    // 07:59 UTC is still the evening before in the local zone.
    versioned.versionDate = q("2026-01-04T07:59:59Z");
    versioned.releaseNotes = q("\n  Faster.  \n");
    // The version is dated by its release day, not by the snapshot's: eight hours behind UTC,
    // 07:59:59 is 23:59:59 on the 3rd. That puts it below the Started entry of the 5th. The notes
    // lose their surrounding whitespace.
    EXPECT_EQ(WatchInsight::derive({versioned}),
              (QList<WatchInsight>{
                  {q("2026-01-05"), Kind::Started, q("Vantora started watching"), std::nullopt},
                  {q("2026-01-03"), Kind::NewVersion, q("Version 2.0"), q("Faster.")}}));
    // Neither form gives a day: the first has fractional seconds, the second no zone.
    EXPECT_EQ(WatchInsight::releaseDay(q("2026-01-04T08:00:00.5Z")), std::nullopt);
    EXPECT_EQ(WatchInsight::releaseDay(q("2026-01-04T08:00:00")), std::nullopt);
}

TEST(WatchInsightTest, ImportedSnapshotsOnlyLeadToVersionsAndNumbers) {
    WatchSnapshot imported = day(1);
    imported.name = q("Old Name");
    imported.fromCompetitors = true;
    WatchSnapshot watched = day(2);
    watched.name = q("New Name");
    watched.version = q("3.1");
    watched.description = q("Text");
    watched.price = q("Free");
    watched.screenshots = {q("a")};
    // The name differs and the description, price and screenshots appear for the first time, yet
    // only the version is reported, because the older snapshot is an imported one. The start entry
    // also has its own wording when the history begins with an import.
    EXPECT_EQ(titles(WatchInsight::derive({imported, watched})),
              (QStringList{q("Version 3.1"), q("Vantora started checking it as a competitor")}));

    WatchSnapshot renamed = watched;
    renamed.date = q("2026-01-03");
    renamed.name = q("Newer");
    renamed.price = q("$0.99");
    // Both snapshots are watched ones, so the rename and the price now count. The other two of the
    // four entries are the version and the start that the first snapshot brings.
    const QList<WatchInsight> insights = WatchInsight::derive({watched, renamed});
    ASSERT_EQ(insights.size(), 4);
    EXPECT_EQ(insights[0].title, q("Renamed to “Newer”"));
    EXPECT_EQ(insights[0].detail, q("It was “New Name”."));
    EXPECT_EQ(insights[1].title, q("Price changed to $0.99"));
    EXPECT_EQ(insights[1].detail, q("It was Free."));
}

TEST(WatchInsightTest, ScreenshotChanges) {
    struct Case {
        QStringList before;
        QStringList after;
        std::optional<QString> title;
        std::optional<QString> detail;
    };
    // The same pictures in another order are a reorder, while a new one takes precedence over it.
    // Repeats count separately, so two "c" entries are 2 new screenshots. An empty earlier list
    // gives no insight, as there is nothing to compare with.
    const QList<Case> cases{
        {{q("a"), q("b")},
         {q("b"), q("a")},
         q("Screenshots reordered"),
         q("2 screenshots now, 2 before.")},
        {{q("a"), q("b")}, {q("a"), q("c")}, q("1 new screenshot"), std::nullopt},
        {{q("a")},
         {q("c"), q("c"), q("a")},
         q("2 new screenshots"),
         q("3 screenshots now, 1 before.")},
        {{}, {q("a")}, std::nullopt, std::nullopt},
        {{q("a")}, {q("a")}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        WatchSnapshot older = day(1);
        older.screenshots = c.before;
        WatchSnapshot newer = day(2);
        newer.screenshots = c.after;
        const QList<WatchInsight> insights = WatchInsight::derive({older, newer});
        if (!c.title) {
            // Just the Started entry is left when the screenshots give no insight.
            EXPECT_EQ(insights.size(), 1) << c.after.join(u',').toStdString();
            continue;
        }
        ASSERT_EQ(insights.size(), 2);
        EXPECT_EQ(insights[0].kind, Kind::Screenshots);
        EXPECT_EQ(insights[0].title, *c.title);
        // An unset detail means the case does not check it, not that the insight must lack one.
        if (c.detail) {
            EXPECT_EQ(insights[0].detail, *c.detail);
        }
    }
}

TEST(WatchInsightTest, ChartMovesOfTenPlacesOrMore) {
    struct Case {
        std::optional<qint64> now;
        std::optional<qint64> before;
        std::optional<QString> genre;
        std::optional<Kind> kind;
        const char* title;
        const char* detail;
    };
    // Ten places is the least move that counts: 25 to 15 is reported, 24 to 15 is not, and the
    // same holds downwards. An unset rank means the app is not in the chart, so entering or
    // leaving is reported without a count of places.
    const QList<Case> cases{
        {15, 25, q("Games"), Kind::ChartUp, "Up 10 places in Top Free, Games", "#25 → #15."},
        {15, 24, q("Games"), std::nullopt, "", ""},
        {40, 30, std::nullopt, Kind::ChartDown, "Down 10 places in Top Free", "#30 → #40."},
        {39, 30, std::nullopt, std::nullopt, "", ""},
        {7, std::nullopt, std::nullopt, Kind::ChartUp, "Entered Top Free", "At #7."},
        {std::nullopt, 7, q("Games"), Kind::ChartDown, "Dropped out of Top Free, Games",
         "It was #7."},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        const auto move =
            WatchInsight::chartMove(q("Top Free"), c.genre, c.now, c.before, q("2026-01-02"));
        // Stopping on a mismatch matters: past this line a move implies that the case has a kind
        // to dereference.
        ASSERT_EQ(move.has_value(), c.kind.has_value()) << c.title;
        if (move) {
            EXPECT_EQ(move->kind, *c.kind);
            EXPECT_EQ(move->title, q(c.title));
            EXPECT_EQ(move->detail, q(c.detail));
            EXPECT_EQ(move->date, q("2026-01-02"));
        }
    }
}

TEST(WatchInsightTest, RatingSpikesStandFarAboveTheUsualRate) {
    struct Case {
        const char* name;
        QList<qint64> rates;
        qint64 gained;
        int days;
        bool spike;
    };
    // The latest fourteen rates have a median of 5, against which 20 stands out. Were all 28
    // counted, the upper middle would be 100 and 20 would not.
    QList<qint64> oldHighThenLow(14, 100);
    oldHighThenLow.append(QList<qint64>(14, 5));
    // The cases fit a floor of 20 a day together with three times the median, and at least three
    // earlier rates. With an even number of rates the upper middle is the median: 1, 3, 7, 9 gives
    // 7, so 20 falls short of 21, though the mean of the middle two, 5, would have let it pass.
    // Gains are divided by the days between snapshots, so 199 over ten days is 19.9.
    const QList<Case> cases{
        {"20 over a median of 2", {1, 2, 2}, 20, 1, true},
        {"19.9 over a median of 2", {1, 2, 2}, 199, 10, false},
        {"25 over a median of 10", {10, 10, 10, 10}, 25, 1, false},
        {"30 over a median of 10", {10, 10, 10, 10}, 30, 1, true},
        {"two earlier rates", {0, 0}, 500, 1, false},
        {"median is the upper middle", {1, 3, 5, 7}, 20, 1, true},
        {"upper middle 7 stops 20", {1, 3, 7, 9}, 20, 1, false},
        {"only the last 14 count", oldHighThenLow, 20, 1, true},
        {"30 a day over three days", {0, 0, 0}, 90, 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spikes(ratingHistory(c.rates, c.gained, c.days)), c.spike) << c.name;
    }
    // The title groups the digits of the gain, while the detail gives the daily rate ungrouped.
    const QList<WatchInsight> insights = WatchInsight::derive(ratingHistory({1, 2, 2}, 2500, 1));
    ASSERT_EQ(insights[0].kind, Kind::RatingSpike);
    EXPECT_EQ(insights[0].title, q("+2,500 ratings"));
    EXPECT_EQ(insights[0].detail, q("About 2500 a day, against 2 usually."));

    // A pair without counts records no rate, so it cannot fill the window.
    EXPECT_TRUE(spikes(ratingHistory({1, 2, 2}, 50, 1)));
    QList<WatchSnapshot> gappy = ratingHistory({1, 2, 2}, 50, 1);
    WatchSnapshot uncounted;
    uncounted.date = gappy[1].date;
    // The uncounted snapshot splits the pair from 1001 to 1003, so the rate between them is lost.
    // Only 1 and 2 remain as earlier rates, one fewer than a spike needs, although the last gain
    // is still 50.
    gappy.insert(2, uncounted);
    EXPECT_FALSE(spikes(gappy));
}

TEST(WatchInsightTest, DescriptionChangesAreSummedUpByLine) {
    const QString longLine(130, u'x');
    const QString line120(120, u'y');
    // "é" written as e and a combining accent: one character a reader sees, two code units.
    const QString accent = q("e\u0301");
    const QString accented120 = accent.repeated(120);
    const QString accented125 = accent.repeated(125);
    struct Case {
        QString before;
        QString after;
        QString summary;
    };
    // Lines are compared trimmed, with blank ones and the kind of line ending ignored, and a mere
    // change of order is "Reworded." The quote is the first added line, so a removal alone has
    // none. A line of up to 120 characters is quoted whole; a longer one keeps 117 and an
    // ellipsis. Characters are counted as a reader sees them: 120 accented letters are 240 code
    // units and still fit.
    const QList<Case> cases{
        {q("One\nTwo  \n\n"), q("  One\r\nTwo"), q("Reworded.")},
        {q("One\nTwo"), q("Two\nOne"), q("Reworded.")},
        {q("One\nTwo"), q("One\nThree\nFour"), q("2 lines added, 1 removed, “Three”.")},
        {q("One"), q("One\n") + longLine, q("1 line added, “") + longLine.left(117) + q("…”.")},
        {q("One"), line120, q("1 line added, 1 removed, “") + line120 + q("”.")},
        {q("One\nTwo"), q("One"), q("1 removed.")},
        {q("One"), q("One\n") + accented120, q("1 line added, “") + accented120 + q("”.")},
        {q("One"), q("One\n") + accented125,
         q("1 line added, “") + accent.repeated(117) + q("…”.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WatchInsight::textChangeSummary(c.before, c.after), c.summary);
    }
    WatchSnapshot older = day(1);
    older.description = q("A");
    WatchSnapshot newer = day(2);
    newer.description = q("B");
    EXPECT_EQ(WatchInsight::derive({older, newer})[0].title, q("Description edited"));
}

// Changes every compared field at once to fix the order within a day. Ratings go from 0 to 10
// without a spike, since no earlier rates exist.
TEST(WatchInsightTest, OneDaysInsightsComeInKindOrder) {
    WatchSnapshot older = day(1);
    older.name = q("A");
    older.description = q("x");
    older.screenshots = {q("s")};
    older.price = q("Free");
    older.grossingRank = 50;
    older.freeRank = 60;
    older.ratingCount = 0;
    WatchSnapshot newer = day(2);
    newer.name = q("B");
    newer.version = q("2");
    newer.description = q("y");
    newer.screenshots = {q("t")};
    newer.price = q("$1");
    newer.grossingRank = 5;
    newer.freeRank = 6;
    newer.ratingCount = 10;
    const QList<WatchInsight> insights = WatchInsight::derive({older, newer});
    QList<Kind> kinds;
    for (const WatchInsight& insight : insights) {
        kinds.append(insight.kind);
    }
    // Started comes last because it belongs to the day before, and of the two chart moves the
    // grossing one precedes the free one.
    EXPECT_EQ(kinds,
              (QList<Kind>{Kind::NewVersion, Kind::Renamed, Kind::Description, Kind::Screenshots,
                           Kind::Price, Kind::ChartUp, Kind::ChartUp, Kind::Started}));
    EXPECT_EQ(insights[5].title, q("Up 45 places in Top Grossing"));
    // The id joins date, raw kind and title, so rewording a title changes the id.
    EXPECT_EQ(insights[5].id(), q("2026-01-02|chartUp|Up 45 places in Top Grossing"));
    // Raw kind names begin in lower case and are matched with case, so the capitalised spelling
    // finds nothing.
    EXPECT_EQ(watchInsightKindFromRawValue(q("ratingSpike")), Kind::RatingSpike);
    EXPECT_EQ(watchInsightKindFromRawValue(q("RatingSpike")), std::nullopt);
}

} // namespace
} // namespace vantora
