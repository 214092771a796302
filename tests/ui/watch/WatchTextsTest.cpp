/*
 * Pins down the exact wording, links and rank arithmetic shown for watched apps, mostly by
 * comparing whole strings. Two builders supply a minimal snapshot or app, and each test fills in
 * just the fields its case depends on. Snapshot lists are passed oldest first, since weekly gains
 * and rank moves come from comparing an earlier entry with a later one. The tests share no state,
 * so they can run in any order. Those about dates hand the current day or time to the function,
 * which lets the expected words stay fixed.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTimeZone>

#include "tracking/WatchInsight.h"
#include "ui/watch/ExpandableText.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchStandings.h"
#include "ui/watch/WatchTexts.h"

namespace vantora {
namespace {

// Leaves ratings, ranks, genre and version unset, so a text that mentions one of them can only
// have got it from the test itself.
WatchSnapshot watchTextsSnapshot(const QString& date) {
    WatchSnapshot snapshot;
    snapshot.date = date;
    snapshot.name = QStringLiteral("Tally");
    return snapshot;
}

// The numeric id and two-letter storefront form a pair that links can be built from; the link test
// overrides them to get refusals.
WatchedApp watchTextsApp(const QString& name, const QString& storefront = QStringLiteral("us")) {
    WatchedApp app;
    app.appId = QStringLiteral("123");
    app.storefront = storefront;
    app.name = name;
    return app;
}

TEST(WatchTextsTest, DaysReadAsTodayYesterdayOrAShortDate) {
    const QDate today(2026, 3, 10);
    EXPECT_EQ(WatchTexts::relativeDay(QStringLiteral("2026-03-10"), today), QStringLiteral("today"));
    EXPECT_EQ(WatchTexts::relativeDay(QStringLiteral("2026-03-09"), today), QStringLiteral("yesterday"));
    // Six days back in the same year drops the year, while the 2025 date below keeps it. The
    // expected text goes through QLocale as well, so month names match whatever locale runs the
    // test.
    EXPECT_EQ(WatchTexts::relativeDay(QStringLiteral("2026-03-04"), today),
              QLocale().toString(QDate(2026, 3, 4), QStringLiteral("MMM d")));
    EXPECT_EQ(WatchTexts::relativeDay(QStringLiteral("2025-03-04"), today),
              QLocale().toString(QDate(2025, 3, 4), QStringLiteral("MMM d, yyyy")));
    // Text that does not parse as a date comes back unchanged instead of turning empty.
    EXPECT_EQ(WatchTexts::relativeDay(QStringLiteral("not a day"), today), QStringLiteral("not a day"));
}

TEST(WatchTextsTest, NamesSortCaseAsideAndKeepTheStoreOrderOfEquals) {
    const auto names = [](const QList<WatchedApp>& apps) {
        QStringList list;
        for (const WatchedApp& app : apps) {
            list << app.name;
        }
        return list;
    };
    // Alpha and alpha count as equal, so their input order must survive. The second call swaps
    // them and expects the swapped order, which a tie-break on case would fail.
    EXPECT_EQ(names(WatchTexts::sortedByName({watchTextsApp("beta"), watchTextsApp("Alpha"), watchTextsApp("alpha")})),
              QStringList({"Alpha", "alpha", "beta"}));
    EXPECT_EQ(names(WatchTexts::sortedByName({watchTextsApp("alpha"), watchTextsApp("beta"), watchTextsApp("Alpha")})),
              QStringList({"alpha", "Alpha", "beta"}));
}

TEST(WatchTextsTest, CountsAndPlacesReadAsWords) {
    EXPECT_EQ(WatchTexts::overviewSubtitle(1), QStringLiteral("1 app, checked once a day"));
    EXPECT_EQ(WatchTexts::overviewSubtitle(3), QStringLiteral("3 apps, checked once a day"));
    EXPECT_EQ(WatchTexts::placeLine(QStringLiteral("us"), QStringLiteral("Acme Games Ltd")),
              QStringLiteral("🇺🇸 United States · Acme Games Ltd"));
    // A three-letter code yields no flag, so the line begins with the space that would have
    // followed it.
    EXPECT_TRUE(WatchTexts::placeLine(QStringLiteral("usa"), std::nullopt).startsWith(QLatin1Char(' ')));
    EXPECT_EQ(WatchTexts::switcherToolTip(watchTextsApp("Tally")),
              QStringLiteral("Tally, United States. Switch to another watched app."));
}

TEST(WatchTextsTest, WeeklyRateCarriesAPlusOnlyWhenItRoundsToZeroOrMore) {
    // The sign is chosen after rounding: -0.4 rounds to zero and reads +0, not -0. The half in
    // 84.5 rounds up to 85. A missing or infinite rate gives no text at all.
    const struct {
        std::optional<double> rate;
        std::optional<QString> text;
    } cases[] = {{84.5, QStringLiteral("+85")},      {1234.4, QStringLiteral("+1,234")},
                 {-0.4, QStringLiteral("+0")},       {-12.2, QStringLiteral("-12")},
                 {std::nullopt, std::nullopt},       {std::numeric_limits<double>::infinity(), std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(WatchTexts::weeklyRate(c.rate), c.text);
    }
}

TEST(WatchTextsTest, FactsSentenceHasRatingChartAndUpdate) {
    const QDateTime now = QDateTime::currentDateTime();
    // The snapshots lie exactly seven days apart, so the weekly gain is the plain difference,
    // 12408 - 12000 = 408, and the move from rank 15 to 12 reads as up 3.
    WatchSnapshot older = watchTextsSnapshot(QStringLiteral("2026-03-01"));
    older.grossingRank = 15;
    older.ratingCount = 12000;
    WatchSnapshot latest = watchTextsSnapshot(QStringLiteral("2026-03-08"));
    latest.rating = 4.56;
    latest.ratingCount = 12408;
    latest.grossingRank = 12;
    // With both ranks present the sentence names the grossing chart; the free rank of 3 must not
    // appear in it.
    latest.freeRank = 3;
    latest.genre = QStringLiteral("Games");
    latest.version = QStringLiteral("2.0");
    latest.versionDate = now.addSecs(-30 * 3600).toUTC().toString(Qt::ISODate);
    EXPECT_EQ(WatchTexts::factsSentence({older, latest}, now),
              QStringLiteral("Rated 4.6 from 12,408 ratings, gaining about 408 a week. #12 in Top "
                             "Grossing, Games, up 3 in a week. Last updated yesterday (version 2.0)."));

    // Without a rating the first sentence disappears, and without a rank the chart part says so.
    // This version date has fractional seconds and no version beside it, and no update sentence is
    // expected.
    WatchSnapshot bare = watchTextsSnapshot(QStringLiteral("2026-03-08"));
    bare.genre = QStringLiteral("Games");
    bare.versionDate = QStringLiteral("2026-03-01T10:00:00.5Z");
    EXPECT_EQ(WatchTexts::factsSentence({bare}, now), QStringLiteral("Not in the top 100 of Games charts."));
}

TEST(WatchTextsTest, CaptionSaysSinceWhenAndWhenLastChecked) {
    const QDate today = QDate::currentDate();
    WatchedApp app = watchTextsApp("Tally");
    app.addedAt = QDateTime(today, QTime(9, 0));
    // No snapshots means nothing has been checked yet, so the caption stops after the first part.
    EXPECT_EQ(WatchTexts::checkedCaption(app, {}, today), QStringLiteral("Watching since today"));
    EXPECT_EQ(WatchTexts::checkedCaption(app, {watchTextsSnapshot(WatchTexts::day(today))}, today),
              QStringLiteral("Watching since today · checked today"));
    // This snapshot predates the day the app was added, which brings in the history part. Forty
    // days back may fall in the previous year, so the expected date is built with relativeDay
    // rather than written out.
    const QString older = WatchTexts::day(today.addDays(-40));
    EXPECT_EQ(WatchTexts::checkedCaption(app, {watchTextsSnapshot(older), watchTextsSnapshot(WatchTexts::day(today.addDays(-1)))},
                                         today),
              QStringLiteral("Watching since today · history from ") +
                  WatchTexts::relativeDay(older, today) + QStringLiteral(" · last checked yesterday"));
}

TEST(WatchTextsTest, ChartNotesAndMoves) {
    const auto genre = std::optional(QStringLiteral("Games"));
    // A smaller rank is better, so 12 against 20 a week ago is up 8, and 12 against 4 a month ago
    // is down 8. Dropped out needs a rank a week ago and none now. A rank with nothing to compare
    // leaves just the genre, or a stock phrase when that is missing too.
    const struct {
        std::optional<qint64> current, week, month;
        bool weekExists;
        std::optional<QString> genre;
        QString note;
    } cases[] = {
        {12, 20, 4, true, genre, QStringLiteral("up 8 in 7 days · down 8 in 30 days")},
        {12, 12, std::nullopt, true, genre, QStringLiteral("No change this week")},
        {std::nullopt, 40, std::nullopt, true, genre, QStringLiteral("Dropped out of the top 100")},
        {std::nullopt, std::nullopt, std::nullopt, true, std::nullopt, QStringLiteral("Not in the top 100")},
        {std::nullopt, std::nullopt, std::nullopt, false, genre, QStringLiteral("Not in the top 100 of Games")},
        {12, std::nullopt, std::nullopt, false, genre, QStringLiteral("Games")},
        {12, std::nullopt, std::nullopt, false, std::nullopt, QStringLiteral("Its category")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WatchTexts::chartNote(c.current, c.week, c.month, c.weekExists, c.genre), c.note);
    }
}

TEST(WatchTextsTest, TrendCardsTellTheWindowTheRateDividesBy) {
    WatchSnapshot first = watchTextsSnapshot(QStringLiteral("2026-03-01"));
    first.ratingCount = 1000;
    WatchSnapshot second = watchTextsSnapshot(QStringLiteral("2026-03-02"));
    second.ratingCount = 1100;
    second.price = QStringLiteral("Free");
    second.overallGrossingRank = 130;
    const QList<WatchTexts::Trend> cards = WatchTexts::trends({first, second});
    // Stops the test here if the count differs, because the lines below index into the list.
    ASSERT_EQ(cards.size(), 5);
    // 100 new ratings over one day, times seven, gives +700.
    EXPECT_EQ(cards[1].value, MetricValue::plain(QStringLiteral("+700")));
    EXPECT_EQ(cards[1].note, QStringLiteral("Over the last 1 days"));
    EXPECT_EQ(cards[4].note, QStringLiteral("#130 in Top Grossing overall"));
    // The dash is a plain value, distinct from the empty value expected further down when there is
    // a single snapshot.
    EXPECT_EQ(cards[2].value, MetricValue::plain(QStringLiteral("–")));

    // A gap in the history: the rate divides by the days actually between the snapshots.
    WatchSnapshot old = watchTextsSnapshot(QStringLiteral("2026-01-01"));
    old.ratingCount = 0;
    WatchSnapshot now = watchTextsSnapshot(QStringLiteral("2026-02-15"));
    now.ratingCount = 450;
    const QList<WatchTexts::Trend> gap = WatchTexts::trends({old, now});
    EXPECT_EQ(gap[1].note, QStringLiteral("Over the last 45 days"));
    // 450 ratings over 45 days is 10 a day, hence 70 a week. Assuming a fixed window would give
    // another figure.
    EXPECT_EQ(gap[1].value, MetricValue::plain(QStringLiteral("+70")));

    const QList<WatchTexts::Trend> single = WatchTexts::trends({second});
    EXPECT_EQ(single[1].value, MetricValue::empty());
    EXPECT_EQ(single[1].note, QStringLiteral("Shows after a second day"));
}

TEST(WatchTextsTest, ShowAllFromNineChanges) {
    // Eight is the folded limit, so eight changes hide nothing and need no button; the ninth is
    // the first to be hidden.
    EXPECT_EQ(WatchTexts::showAllTitle(8, false), std::nullopt);
    EXPECT_EQ(WatchTexts::showAllTitle(9, false), QStringLiteral("Show All 9"));
    EXPECT_EQ(WatchTexts::showAllTitle(9, true), QStringLiteral("Show Few"));
    EXPECT_EQ(WatchTexts::visibleChangeCount(10, false), 8);
    EXPECT_EQ(WatchTexts::visibleChangeCount(10, true), 10);
}

TEST(WatchLinksTest, OnlyWebAddressesAndBuiltLinksFromSafeParts) {
    WatchedApp app = watchTextsApp("Tally", QStringLiteral("US"));
    EXPECT_EQ(WatchLinks::estimatesPage(app)->toString(),
              QStringLiteral("https://app.sensortower.com/overview/123?country=US"));
    // A stored address that is not a web address is passed over and the link is built from
    // storefront and id, with US lowered to us. The overlong https address below takes the same
    // route.
    app.storeURL = QStringLiteral("javascript:alert(1)");
    EXPECT_EQ(WatchLinks::storePage(app)->toString(), QStringLiteral("https://apps.apple.com/us/app/id123"));
    app.storeURL = QStringLiteral("https://apps.apple.com/us/app/") + QString(3000, QLatin1Char('a'));
    EXPECT_EQ(WatchLinks::storePage(app)->toString(), QStringLiteral("https://apps.apple.com/us/app/id123"));

    // Each row spoils one part, the id or the storefront, and keeps the other valid. No store
    // address is set on these apps, so storePage has nothing else to return.
    const struct {
        QString appId;
        QString storefront;
    } unsafe[] = {{QStringLiteral("12a"), QStringLiteral("us")},
                  {QStringLiteral("123"), QStringLiteral("u/s")},
                  {QStringLiteral("123?x=1"), QStringLiteral("us")},
                  {QStringLiteral("123"), QStringLiteral("usa")}};
    for (const auto& c : unsafe) {
        WatchedApp bad = watchTextsApp("Bad", c.storefront);
        bad.appId = c.appId;
        EXPECT_FALSE(WatchLinks::estimatesPage(bad)) << c.appId.toStdString() << c.storefront.toStdString();
        EXPECT_FALSE(WatchLinks::storePage(bad));
    }
    EXPECT_FALSE(WatchLinks::artwork(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(WatchLinks::artwork(QStringLiteral("https://x.test/") + QString(3000, QLatin1Char('a'))));
    EXPECT_TRUE(WatchLinks::artwork(QStringLiteral("https://x.test/icon.png")));
}

TEST(WatchStandingsTest, MovesAndTheSentenceWithoutAnOwnApp) {
    const auto point = [](std::optional<qint64> rank) {
        RankPoint p;
        p.rank = rank;
        return p;
    };
    EXPECT_EQ(WatchStandings::rankChange({point(5)}), 0);
    // A missing rank counts as 201, so entering at 150 is a gain of 201 - 150 = 51. The next case
    // shows 250 treated the same as missing, giving 0.
    EXPECT_EQ(WatchStandings::rankChange({point(std::nullopt), point(150)}), 51);
    EXPECT_EQ(WatchStandings::rankChange({point(250), point(std::nullopt)}), 0);
    EXPECT_EQ(WatchStandings::rankChange({point(3), point(8)}), -5);
    // Equal ranks count as ahead, while a missing third value does not. The extra parentheses keep
    // the macro from splitting its argument at the commas inside the braces.
    EXPECT_TRUE((WatchStandings::Standing{"a", 12, 12, 0}).ahead());
    EXPECT_FALSE((WatchStandings::Standing{"a", 12, std::nullopt, 0}).ahead());
    EXPECT_EQ(WatchStandings::sentence(std::nullopt, QStringLiteral("us")),
              QStringLiteral("None of your apps has a Plan for the United States. Find keywords there "
                             "for one of them, and Vantora shows where this app ranks for those searches."));
}

TEST(ExpandableTextTest, UnfoldsLongTextsOrMoreLinesThanShown) {
    // Six lines of 60 characters plus five blank-line gaps make 370 characters, below the 400
    // limit, so only the line count is tested. The blank lines are not counted; one more line of
    // text tips it over.
    const QString sixLines = QStringList(6, QString(60, QLatin1Char('x'))).join(QStringLiteral("\n\n"));
    EXPECT_FALSE(ExpandableText::needsToggle(QString(400, QLatin1Char('x')), 6));
    EXPECT_TRUE(ExpandableText::needsToggle(QString(401, QLatin1Char('x')), 6));
    EXPECT_FALSE(ExpandableText::needsToggle(sixLines, 6));
    EXPECT_TRUE(ExpandableText::needsToggle(sixLines + QStringLiteral("\nmore"), 6));
}

} // namespace
} // namespace vantora
