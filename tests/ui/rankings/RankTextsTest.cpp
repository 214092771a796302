/*
 * Checks the texts, colours, sort orders and links shown around search ranks. Nearly everything is
 * a pure function fed from small tables, with the edges of each range as cases. Points without a
 * rank run through the whole set: they count as place 201 in changes, in the sparkline and in
 * sorting, while a search with no points at all sorts later still. The longest test compares an
 * order updated in place with a fresh sort of the same lines. Some tests set the default locale,
 * because dates and country names are part of the expected sentences.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QLocale>

#include "ui/kit/ChanceLabel.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/domain/RankSparkline.h"
#include "ui/domain/RankTexts.h"
#include "ui/rankings/RankingsOrder.h"
#include "ui/rankings/RankingsTexts.h"
#include "ui/rankings/SearchGlanceTexts.h"

namespace vantora {
namespace {

// Storefront and search are fixed so that only the day and the rank vary. An empty rank means the
// check ran and found no place.
RankPoint textsPoint(const char* date, std::optional<qint64> rank) {
    return {QString::fromLatin1(date), QStringLiteral("us"), QStringLiteral("habit"), rank};
}

TEST(RankTextsTest, BandsBadgesAndSpokenLabels) {
    // 10, 11 and 51 sit on the edges of the bands. Without a check the badge shows a dash and the
    // spoken label says so even when a rank is given, yet the help still describes the band of
    // that rank.
    const struct {
        std::optional<qint64> rank;
        bool checked;
        const char* text;
        const char* help;
        const char* spoken;
    } cases[] = {
        {10, true, "#10", "Top 10 in Apple's results", "Rank 10"},
        {11, true, "#11", "11 to 50 in Apple's results", "Rank 11"},
        {51, true, "#51", "51 to 200 in Apple's results", "Rank 51"},
        {std::nullopt, true, "200+", "Not in Apple's first 200 results", "Not in the first 200"},
        {7, false, "\u2013", "Top 10 in Apple's results", "Rank not checked"},
        {std::nullopt, false, "\u2013", "Not checked yet", "Rank not checked"},
        // A place below 1 cannot come from a check: it reads as no place.
        {0, true, "200+", "Not in Apple's first 200 results", "Not in the first 200"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RankTexts::badgeText(c.rank, c.checked), QString::fromUtf8(c.text));
        EXPECT_EQ(RankTexts::badgeHelp(c.rank, c.checked), QString::fromUtf8(c.help));
        EXPECT_EQ(RankTexts::badgeSpoken(c.rank, c.checked), QString::fromUtf8(c.spoken));
    }
    // 50 and 200 are the last ranks of their bands, so these two lines fix the upper edges that
    // the table leaves open.
    EXPECT_EQ(RankTexts::band(50)->hue, Hue::teal);
    EXPECT_EQ(RankTexts::band(200)->hue, Hue::indigo);
    EXPECT_EQ(RankTexts::positionSpoken(2, true), QStringLiteral("Rank 2, silver"));
    // Medal words stop after the first places: 2 is silver and 4 gets no word.
    EXPECT_EQ(RankTexts::positionSpoken(4, true), QStringLiteral("Rank 4"));
    EXPECT_EQ(RankTexts::deltaSpoken(-7), QStringLiteral("down 7"));
}

TEST(RankTextsTest, ChangesAcrossHistories) {
    // This changes the default for the whole process and is not put back, so tests that run later
    // inherit it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        std::optional<qint64> before;
        std::optional<qint64> after;
        // A change is the earlier rank minus the later one, so a gain is positive. A missing rank
        // counts as 201: from 150 to none is 150 - 201 = -51, and from none to 30 is 201 - 30 =
        // 171.
        qint64 change;
    } cases[] = {{12, 9, 3}, {150, std::nullopt, -51}, {std::nullopt, 30, 171}, {3, std::nullopt, -198}};
    for (const auto& c : cases) {
        const QList<RankPoint> history{textsPoint("2024-03-01", c.before), textsPoint("2024-03-02", c.after)};
        EXPECT_EQ(RankTexts::latestChange(history), c.change);
        EXPECT_EQ(RankTexts::weekChange(history), c.change);
    }
    // A single check has nothing to compare with and gives 0, not an error.
    EXPECT_EQ(RankTexts::latestChange({textsPoint("2024-03-01", 5)}), 0);

    // The week is counted back from the newest point, not from today: seven days before 9 March is
    // 2 March. The point of 1 March drops out, and the change is 20 - 15 = 5 instead of 40 - 15 =
    // 25.
    const QList<RankPoint> spread{textsPoint("2024-03-01", 40), textsPoint("2024-03-05", 20),
                                  textsPoint("2024-03-09", 15)};
    EXPECT_EQ(RankTexts::week(spread).size(), 2);
    EXPECT_EQ(RankTexts::weekDays(spread)->first, QStringLiteral("2024-03-02"));
    EXPECT_EQ(RankTexts::weekChange(spread), 5);
    EXPECT_EQ(RankTexts::trendHelp({}), QStringLiteral("Not enough rank checks for a trend yet"));
    EXPECT_EQ(RankTexts::trendHelp({textsPoint("2024-03-01", std::nullopt),
                                    textsPoint("2024-03-02", std::nullopt)}),
              QStringLiteral("Not in the first 200 this week"));
    EXPECT_EQ(RankTexts::trendHelp({textsPoint("2024-03-01", std::nullopt), textsPoint("2024-03-02", 120)}),
              QStringLiteral("Last 7 days: 200+ on Mar 1 \u2192 #120 on Mar 2"));
}

TEST(RankTextsTest, SparklineDomainAndLayoutStayFinite) {
    // Ranks are negated so that better ones lie higher. The expected numbers fit a span of at
    // least half the worst rank, plus 12% of that span on each side. For 5 and 8 the span grows
    // from 3 to 4 around -6.5, giving -8.5 to -4.5, and 0.48 of padding makes it -8.98 to -4.02.
    // For 3 and 40 the real span of 37 is wide enough, and its padding is 4.44.
    const struct {
        std::optional<qint64> a;
        std::optional<qint64> b;
        double low;
        double high;
    } cases[] = {{5, 8, -8.98, -4.02}, {std::nullopt, std::nullopt, -263.31, -138.69}, {3, 40, -44.44, 1.44}};
    for (const auto& c : cases) {
        const auto [low, high] = RankTexts::rankDomain({textsPoint("2024-03-01", c.a), textsPoint("2024-03-02", c.b)});
        EXPECT_NEAR(low, c.low, 0.005);
        EXPECT_NEAR(high, c.high, 0.005);
    }
    // The hue compares the ends: 9 to 9 is neutral although the rank reached 5 in between.
    EXPECT_EQ(RankTexts::sparklineHue({textsPoint("2024-03-01", 9), textsPoint("2024-03-02", 5),
                                       textsPoint("2024-03-03", 9)}),
              Hue::neutral);
    // One day, days out of order and days that do not parse give no span to divide by.
    const QList<QList<RankPoint>> spans{
        {textsPoint("2024-03-01", 4), textsPoint("2024-03-01", 9)},
        {textsPoint("2024-03-05", 4), textsPoint("2024-03-01", 9)},
        {textsPoint("nope", 4), textsPoint("2024-03-01", 9)},
    };
    for (const QList<RankPoint>& points : spans) {
        for (const QPointF& point : RankSparkline::layout(points, std::nullopt, 72, 20)) {
            // Dividing by a zero span would give infinity or NaN, and this check catches both.
            EXPECT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y()));
        }
    }
    // One point cannot form a line, so the layout is empty.
    EXPECT_TRUE(RankSparkline::layout({textsPoint("2024-03-01", 4)}, std::nullopt, 72, 20).isEmpty());
}

TEST(ChanceLookTest, PlaceBeatsChanceAndChanceBeatsLoading) {
    // A place from 1 to 10 wins over everything else. Place 11 falls through to the chance, and so
    // does a place below 1, as with 50 and -2. A known chance is shown even while loading is set.
    // 30 is the lowest "Possible", since 29 is already "Unlikely".
    const struct {
        std::optional<int> chance;
        std::optional<int> place;
        bool loading;
        ChanceLook::Kind kind;
        const char* title;
    } cases[] = {
        {95, 1, false, ChanceLook::Kind::place, "#1"},
        {std::nullopt, 3, false, ChanceLook::Kind::place, "Top 3"},
        {std::nullopt, 7, true, ChanceLook::Kind::place, "Top 10"},
        {72, 11, false, ChanceLook::Kind::band, "Likely"},
        {59, std::nullopt, false, ChanceLook::Kind::band, "Possible"},
        {30, std::nullopt, false, ChanceLook::Kind::band, "Possible"},
        {29, std::nullopt, false, ChanceLook::Kind::band, "Unlikely"},
        {45, std::nullopt, true, ChanceLook::Kind::band, "Possible"},
        {std::nullopt, std::nullopt, true, ChanceLook::Kind::loading, ""},
        {std::nullopt, std::nullopt, false, ChanceLook::Kind::none, "\u2013"},
        {std::nullopt, 0, false, ChanceLook::Kind::none, "\u2013"},
        {50, -2, false, ChanceLook::Kind::band, "Possible"},
    };
    for (const auto& c : cases) {
        const ChanceLook look = ChanceLook::of(c.chance, c.place, c.loading);
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.title, QString::fromUtf8(c.title));
    }
    // The help adds the chance to the place only when there is one.
    EXPECT_EQ(ChanceLook::of(95, 1, false).help, QStringLiteral("You rank #1 for this search. Chance 95 of 100."));
    EXPECT_EQ(ChanceLook::of(std::nullopt, 7, true).help, QStringLiteral("You rank #7 for this search."));
}

// While the chance is looked up the chip is a shimmering block 56 by 16, read as such; a chip
// with anything to show has none.
TEST(ChanceLookTest, ALoadingChipShimmers) {
    QWidget page;
    // Both chips are told that they are loading; only the missing chance makes the first one show
    // a block. The page owns them both.
    auto* loading = new ChanceLabel(std::nullopt, std::nullopt, true, &page);
    auto* known = new ChanceLabel(45, std::nullopt, true, &page);
    page.show();
    ASSERT_NE(loading->placeholder(), nullptr);
    EXPECT_EQ(loading->placeholder()->size(), QSize(56, 16));
    EXPECT_TRUE(loading->placeholder()->isShining());
    EXPECT_EQ(loading->accessibleName(), "Chance, looking it up");
    EXPECT_EQ(known->placeholder(), nullptr);
}

TEST(RankingsTextsTest, HeaderAndDialogTexts) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(RankingsTexts::countLine({}, QStringLiteral("us")),
              QStringLiteral("No searches followed in the United States"));
    // With no history this line counts as a followed search but falls in neither of the two rank
    // counts.
    RankLine one;
    one.entry.search = QStringLiteral("sleep tracker");
    EXPECT_EQ(RankingsTexts::countLine({one}, QStringLiteral("us")),
              QStringLiteral("1 search \u00b7 0 in the top 200 \u00b7 0 in the top 10"));
    EXPECT_EQ(RankingsTexts::checkStatus(std::nullopt, QStringLiteral("2025-03-05"), QStringLiteral("2025-03-05")),
              QStringLiteral("Checked today"));
    // The last check is compared with the day passed in, not with the clock, so one day later the
    // text turns from "today" into a date.
    EXPECT_EQ(RankingsTexts::checkStatus(std::nullopt, QStringLiteral("2025-03-05"), QStringLiteral("2025-03-06")),
              QStringLiteral("Checked Mar 5"));
    // A running check reports its pair as it is, even with a total of 0; nothing is divided.
    EXPECT_EQ(RankingsTexts::checkStatus(std::make_pair(2, 0), std::nullopt, QString()), QStringLiteral("2 of 0"));
    // With neither progress nor a last check there is no status at all, rather than an empty text.
    EXPECT_EQ(RankingsTexts::checkStatus(std::nullopt, std::nullopt, QString()), std::nullopt);
    EXPECT_EQ(RankingsTexts::removeTitle({QStringLiteral("sleep tracker")}),
              QStringLiteral("Remove \u201csleep tracker\u201d from Rankings?"));
    EXPECT_EQ(RankingsTexts::removeTitle({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
              QStringLiteral("Remove 3 searches from Rankings?"));
    EXPECT_TRUE(RankingsTexts::removeMessage(3).contains(QStringLiteral("following them")));
    EXPECT_EQ(RankingsTexts::checkHelp(0), QStringLiteral("Ranks are checked once a day. The next check is tomorrow."));
    EXPECT_TRUE(RankingsTexts::checkHelp(1).startsWith(QStringLiteral("Check where you rank for the 1 search not")));
}

TEST(RankingsTextsTest, NeverCheckedSearchesSortLast) {
    RankLine never;
    never.entry.search = QStringLiteral("b never");
    RankLine outside;
    outside.entry.search = QStringLiteral("c outside");
    outside.history = {textsPoint("2024-03-01", std::nullopt)};
    RankLine ranked;
    ranked.entry.search = QStringLiteral("d ranked");
    ranked.history = {textsPoint("2024-03-01", 40)};
    // By name these lines would run never, outside, ranked, the reverse of what is expected, so an
    // accidental sort by name cannot pass. Rank 40 comes first, then 201 for a check that found no
    // place, then 1000 for no check.
    const QList<RankLine> sorted = RankingsTexts::sorted({never, outside, ranked}, RankColumn::rank, true);
    EXPECT_EQ(sorted[0].entry.search, QStringLiteral("d ranked"));
    EXPECT_EQ(sorted[1].rankOrder(), 201);
    EXPECT_EQ(sorted[2].rankOrder(), 1000);
    EXPECT_EQ(never.rankHelp(), QStringLiteral("Rank not checked yet"));
    EXPECT_EQ(outside.rankHelp(), QStringLiteral("Not in Apple's first 200 results, checked 2024-03-01."));
    // The filter ignores letter case: "NEV" finds "b never".
    EXPECT_EQ(RankingsTexts::filtered({never, outside}, QStringLiteral("NEV")).size(), 1);
}

// An order kept between refreshes ends where a fresh sort of the same lines ends, whether it
// keeps its places, moves the few lines whose value changed, or sorts again.
TEST(RankingsTextsTest, AKeptOrderEndsWhereAFreshSortEnds) {
    QList<RankLine> lines;
    for (int i = 0; i < 300; ++i) {
        RankLine line;
        // Zero padding makes the order by name equal the order by number; without it "search 10"
        // would come before "search 2".
        line.entry.search = QStringLiteral("search %1").arg(i, 3, 10, QLatin1Char('0'));
        // 37 and 50 share no factor, so the ranks 20 to 69 are each held by six of the 300 lines.
        // Those ties mean that a kept order must also settle equal ranks as a fresh sort does.
        line.history = {textsPoint("2024-03-01", 20 + (i * 37) % 50)};
        lines.append(line);
    }
    // 200 of the 300 lines is the share of changes at which the kept order is expected to sort
    // again.
    QList<int> most;
    for (int i = 0; i < 200; ++i) {
        most.append(i);
    }
    struct Case {
        const char* what;
        QList<int> changed;
        RankColumn column;
        bool ascending;
        int sorts;
        int moves;
    };
    // The last two numbers are the expected sorts and moves. Four changed lines in falling order
    // still count as one move, so the count is not per line. New ranks under the search sort need
    // neither, because the names did not change.
    const Case cases[] = {
        {"nothing changed", {}, RankColumn::rank, true, 0, 0},
        {"one rank moved up", {250}, RankColumn::rank, true, 0, 1},
        {"a few moved, falling order", {3, 90, 91, 299}, RankColumn::rank, false, 0, 1},
        {"ranks moved under the search sort", {5, 6}, RankColumn::search, true, 0, 0},
        {"most moved", most, RankColumn::rank, true, 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The first arrange has no kept order to build on, so the sort counter is read after it
        // and only the second call is measured.
        RankingsOrder order;
        (void)order.arrange(lines, test.column, test.ascending);
        QList<RankLine> next = lines;
        for (const int i : test.changed) {
            next[i].history.append(textsPoint("2024-03-02", 1 + i % 7));
        }
        const int sortsBefore = order.sorts();
        const QList<RankLine> kept = order.arrange(next, test.column, test.ascending);
        // Whichever way the order was kept, the result must equal a full sort, ties included. The
        // two counters below prove that the intended way was taken.
        EXPECT_EQ(kept, RankingsTexts::sorted(next, test.column, test.ascending));
        EXPECT_EQ(order.sorts() - sortsBefore, test.sorts);
        EXPECT_EQ(order.moves(), test.moves);

        // The same change told as the places built again: the rows moved one at a time as
        // told, and each changed line put in the row given for it, end where a fresh sort ends.
        RankingsOrder moving;
        QList<RankLine> rows;
        // place gives, for each row in turn, the index of its line in the unsorted list.
        for (const qsizetype place : moving.place(lines, test.column, test.ascending)) {
            rows.append(lines[place]);
        }
        const QList<qsizetype> built(test.changed.begin(), test.changed.end());
        const std::optional<QList<RankingsOrder::Move>> moves = moving.moveChanged(next, built);
        // No list of moves means that a new sort is needed, which is expected exactly where
        // arrange sorted again.
        ASSERT_EQ(moves.has_value(), test.sorts == 0);
        if (moves) {
            for (const RankingsOrder::Move& move : *moves) {
                // The moves apply one after another, each with row numbers as the earlier moves
                // left them, so their order must be kept.
                rows.move(move.from, move.to);
            }
            for (const qsizetype place : built) {
                // The moves only shifted the old lines. rowOf gives the row after all moves, so
                // the new contents may only be put in once the moves are done.
                rows[moving.rowOf(place)] = next[place];
            }
            EXPECT_EQ(rows, RankingsTexts::sorted(next, test.column, test.ascending));
            EXPECT_EQ(moving.moves(), test.moves);
        }
    }
}

// Leaves ratings, release date and store link unset, so each test fills in only what it checks.
ITunesApp textsApp(qint64 id) {
    ITunesApp app;
    app.trackId = id;
    app.trackName = QStringLiteral("App %1").arg(id);
    return app;
}

TEST(SearchGlanceTextsTest, SubtitleFactsAndPaging) {
    // The ids run from 1 to 23 in result order, so app 12 is also at place 12. No list means the
    // results are not there yet, while an empty list is a real answer with no place in it.
    QList<ITunesApp> apps;
    for (int i = 1; i <= 23; ++i) {
        apps.append(textsApp(i));
    }
    EXPECT_EQ(SearchGlanceTexts::subtitle(std::nullopt, QStringLiteral("12"), QStringLiteral("us")),
              QStringLiteral("The apps Apple shows first in the United States"));
    EXPECT_EQ(SearchGlanceTexts::subtitle(apps, QStringLiteral("12"), QStringLiteral("us")),
              QStringLiteral("23 apps in the United States \u00b7 you're #12"));
    EXPECT_EQ(SearchGlanceTexts::subtitle(QList<ITunesApp>{}, QStringLiteral("12"), QStringLiteral("us")),
              QStringLiteral("0 apps in the United States \u00b7 you're not in the first 200"));
    // The button offers at most 10 more: 23 - 10 leaves 13 and is cut to 10, 23 - 20 leaves 3.
    // With nothing left there is no title.
    EXPECT_EQ(SearchGlanceTexts::loadMoreTitle(23, 10), QStringLiteral("Load 10 More"));
    EXPECT_EQ(SearchGlanceTexts::loadMoreTitle(23, 20), QStringLiteral("Load 3 More"));
    EXPECT_EQ(SearchGlanceTexts::loadMoreTitle(10, 10), std::nullopt);

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    ITunesApp rated = textsApp(1);
    rated.userRatingCount = 1234;
    rated.averageUserRating = 4.56;
    rated.releaseDate = QStringLiteral("2021-03-04T08:00:00Z");
    EXPECT_EQ(SearchGlanceTexts::facts(rated, english),
              QStringLiteral("1,234 ratings \u00b7 \u2605 4.6 \u00b7 released Mar 2021"));
    // With no rating count the average is left out, and a date that does not parse is dropped
    // instead of being shown as it is.
    ITunesApp bare = textsApp(2);
    bare.averageUserRating = 4.0;
    bare.releaseDate = QStringLiteral("not a date");
    EXPECT_EQ(SearchGlanceTexts::facts(bare, english), QStringLiteral("0 ratings"));
}

TEST(SearchGlanceTextsTest, OnlyWebLinksOpen) {
    const struct {
        std::optional<QString> given;
        const char* storefront;
        const char* expected;
    } cases[] = {
        {QStringLiteral("https://apps.apple.com/us/app/x/id42"), "us", "https://apps.apple.com/us/app/x/id42"},
        {QStringLiteral("javascript:alert(1)"), "us", ""},
        {QStringLiteral("file:///etc/passwd"), "us", ""},
        {std::nullopt, "us", "https://apps.apple.com/us/app/id42"},
        {std::nullopt, "u/s", ""},
        {std::nullopt, "usa", ""},
    };
    for (const auto& c : cases) {
        ITunesApp app = textsApp(42);
        app.trackViewUrl = c.given;
        const std::optional<QUrl> link = SearchGlanceTexts::storeLink(app, QString::fromLatin1(c.storefront));
        // A missing link becomes a null QString, which compares equal to the empty text in the
        // table.
        EXPECT_EQ(link ? link->toString() : QString(), QString::fromLatin1(c.expected)) << c.storefront;
    }
    // The storefront is upper-cased for the country parameter.
    EXPECT_EQ(SearchGlanceTexts::sensorTowerLink(textsApp(42), QStringLiteral("de"))->toString(),
              QStringLiteral("https://app.sensortower.com/overview/42?country=DE"));
    // A negative id cannot name an app, so no link is built even for a valid storefront.
    EXPECT_FALSE(SearchGlanceTexts::storeLink(textsApp(-1), QStringLiteral("us")));
}

} // namespace
} // namespace vantora
