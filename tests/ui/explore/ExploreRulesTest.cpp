/*
 * Covers the rules behind the explore page: sorting and narrowing lines, placing dots on the
 * chart, wording verdicts and headers, fitting kept chips and sharing out column widths. Most
 * tests call static functions on ExploreLine values made by one helper, and only the tooltip test
 * builds a table model. The limits for popular and easy appear in both the chart counts and the
 * verdicts, so moving them means changing both tests. One test replaces the default locale and has
 * to put it back.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "model/Exploration.h"
#include "support/ui/ShownText.h"
#include "ui/explore/ExploreChartMath.h"
#include "ui/explore/ExploreHeader.h"
#include "ui/explore/ExploreTableModel.h"
#include "ui/explore/ExploreLine.h"
#include "ui/explore/ExploreTable.h"
#include "ui/explore/ExploreTexts.h"
#include "ui/explore/KeptBar.h"
#include "ui/explore/RankBar.h"

namespace vantora {
namespace {

// Only the fields the rules read are set. A missing popularity, difficulty or rank stays empty
// rather than zero, which is what the sorting and counting tests depend on.
ExploreLine exploreRulesLine(const QString& text, std::optional<int> popularity,
                             std::optional<int> difficulty, std::optional<qint64> rank = std::nullopt,
                             int order = 0) {
    ExploreLine line;
    line.search.text = text;
    line.search.rank = rank;
    line.order = order;
    line.popularity = popularity;
    if (difficulty) {
        Difficulty::Score score;
        score.value = *difficulty;
        line.difficulty = score;
    }
    return line;
}

// Reduces lines to their search texts in order, so an expected order or selection can be written
// as a list of strings.
QStringList exploreRulesTexts(const QList<ExploreLine>& lines) {
    QStringList texts;
    for (const ExploreLine& line : lines) {
        texts << line.search.text;
    }
    return texts;
}

TEST(ExploreLineTest, MissingValuesSortAfterEveryRealOne) {
    // The lines are given in the reverse of the expected order, so a sort that did nothing would
    // fail. The line "near" beats "far" on each value: popularity 60 against 10, difficulty 20
    // against 50, rank 3 against 200. Low difficulty comes first and high popularity comes first,
    // yet the line without values is last both ways.
    const QList<ExploreLine> lines{exploreRulesLine("none", std::nullopt, std::nullopt, std::nullopt, 0),
                                   exploreRulesLine("far", 10, 50, 200, 1),
                                   exploreRulesLine("near", 60, 20, 3, 2)};
    EXPECT_EQ(exploreRulesTexts(ExploreLine::sorted(lines, ExploreLine::defaultSort(true))),
              QStringList({"near", "far", "none"}));
    EXPECT_EQ(exploreRulesTexts(ExploreLine::sorted(lines, ExploreLine::defaultSort(false))),
              QStringList({"near", "far", "none"}));
    EXPECT_EQ(exploreRulesTexts(ExploreLine::sorted(lines, {{ExploreLine::Key::difficulty, false}})),
              QStringList({"near", "far", "none"}));
    // Ties fall to the later rule.
    const QList<ExploreLine> tied{exploreRulesLine("b", 30, 1, std::nullopt, 1),
                                  exploreRulesLine("a", 30, 1, std::nullopt, 0)};
    // Both lines have the same popularity, difficulty and missing rank, and "b" stands first in
    // the input, so a stable sort on those values alone would leave it there.
    EXPECT_EQ(exploreRulesTexts(ExploreLine::sorted(tied, ExploreLine::defaultSort(false))),
              QStringList({"a", "b"}));
}

TEST(ExploreLineTest, TierAndFilterNarrowTheLines) {
    const QList<ExploreLine> lines{exploreRulesLine("Photo Editor", 1, 1, 11),
                                   exploreRulesLine("photo", 1, 1, 10),
                                   exploreRulesLine("video", 1, 1, std::nullopt)};
    // The limit is inclusive: rank 10 is within 10 and rank 11 is not. A line without a rank is in
    // no tier, and passing false for the second argument keeps all three lines whatever the limit.
    EXPECT_EQ(exploreRulesTexts(ExploreLine::inTier(lines, true, 10)), QStringList({"photo"}));
    EXPECT_EQ(exploreRulesTexts(ExploreLine::inTier(lines, true, 50)), QStringList({"Photo Editor", "photo"}));
    EXPECT_EQ(ExploreLine::inTier(lines, false, 10).size(), 3);
    // The filter ignores case and matches part of a text, and the lines it keeps stay in their
    // order.
    EXPECT_EQ(exploreRulesTexts(ExploreLine::filtered(lines, QStringLiteral("PHOTO"))),
              QStringList({"Photo Editor", "photo"}));
    EXPECT_EQ(RankBar::countWithin(lines, 10), 1);
    EXPECT_EQ(RankBar::countWithin(lines, 200), 2);
}

TEST(ExploreLineTest, OriginLabelsFollowTheFirstMatchingRule) {
    ExploreLine line = exploreRulesLine("x", std::nullopt, std::nullopt);
    line.search.origins = {QStringLiteral("hint:x"), QStringLiteral("seed")};
    // The hint comes first in the list but the seed decides the label, so it is the order of the
    // rules that counts, not the order of the origins. An origin that fits no rule, such as
    // "other", is shown as Descriptions.
    EXPECT_EQ(line.foundIn(), QStringLiteral("You typed it"));
    line.search.origins = {QStringLiteral("other")};
    EXPECT_EQ(line.foundIn(), QStringLiteral("Descriptions"));
    EXPECT_EQ(exploreOriginExplanation(5, true), QStringLiteral("A phrase its description repeats"));
}

// A search counts as popular and easy from popularity 25 up and difficulty 39 down. In the second
// case "a" with 25 and 39 counts, "b" misses on popularity 24 and "c" on difficulty 40, which
// gives 1 of 3. A line without a difficulty cannot be placed on the chart, so the text then also
// tells how many were placed.
TEST(ExploreChartMathTest, CountsAndCorner) {
    const struct {
        QList<ExploreLine> lines;
        QString text;
    } cases[] = {
        {{}, QStringLiteral("0 of 0 popular and easy")},
        {{exploreRulesLine("a", 25, 39), exploreRulesLine("b", 24, 10), exploreRulesLine("c", 80, 40)},
         QStringLiteral("1 of 3 popular and easy")},
        {{exploreRulesLine("a", 25, 39), exploreRulesLine("b", 50, std::nullopt)},
         QStringLiteral("1 of 2 placed · 1 popular and easy")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExploreChartMath::countsText(c.lines), c.text);
    }
    // The first argument wins when it has a value. Otherwise the list decides, but only if it
    // holds exactly one search: two leave nothing highlighted.
    EXPECT_EQ(ExploreChartMath::highlighted(std::nullopt, {QStringLiteral("a")}), QStringLiteral("a"));
    EXPECT_EQ(ExploreChartMath::highlighted(std::nullopt, {QStringLiteral("a"), QStringLiteral("b")}),
              std::nullopt);
    EXPECT_EQ(ExploreChartMath::highlighted(QStringLiteral("c"), {QStringLiteral("a")}), QStringLiteral("c"));
}

TEST(ExploreChartMathTest, NearestDotWithinFourteenEarlierWinsTies) {
    const QRectF plot(0, 0, 100, 100);
    // Dots at (50,50) and (60,50): popularity 50, difficulty 50 and 60.
    const QList<ExploreLine> lines{exploreRulesLine("left", 50, 50), exploreRulesLine("right", 50, 60)};
    // The pointer is 5 from both dots, and the earlier line is taken.
    EXPECT_EQ(ExploreChartMath::nearestSearch(lines, plot, QPointF(55, 50)), QStringLiteral("left"));
    EXPECT_EQ(ExploreChartMath::nearestSearch(lines, plot, QPointF(58, 50)), QStringLiteral("right"));
    // A distance of exactly 14 still finds the dot at 50, while 35.9 is 14.1 away and finds
    // nothing.
    EXPECT_EQ(ExploreChartMath::nearestSearch(lines, plot, QPointF(36, 50)), QStringLiteral("left"));
    EXPECT_EQ(ExploreChartMath::nearestSearch(lines, plot, QPointF(35.9, 50)), std::nullopt);
    // The centre is placed 30 above the pointer and kept inside the plot. For (10, 10) that would
    // be (10, -20), which is moved to (80, 22). For (395, 100) the height 70 stands, and the x is
    // held at 400 - 80 = 320.
    EXPECT_EQ(ExploreChartMath::tooltipCentre(QRectF(0, 0, 400, 190), QPointF(10, 10)), QPointF(80, 22));
    EXPECT_EQ(ExploreChartMath::tooltipCentre(QRectF(0, 0, 400, 190), QPointF(395, 100)), QPointF(320, 70));
}

TEST(ExploreTextsTest, VerdictEdges) {
    const auto score = [](int value) {
        Difficulty::Score s;
        s.value = value;
        return std::optional(s);
    };
    const struct {
        std::optional<int> popularity;
        std::optional<Difficulty::Score> difficulty;
        QString text;
    } cases[] = {
        {25, score(39), QStringLiteral("Popular and easy")},
        {24, score(0), QStringLiteral("Few people search it")},
        {25, score(40), QStringLiteral("People search it, but it's not easy to rank for")},
        {90, score(74), QStringLiteral("People search it, but it's not easy to rank for")},
        {90, score(75), QStringLiteral("People search it, but it's hard to rank for")},
        {90, std::nullopt, QStringLiteral("Not scored yet")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExploreTexts::verdict(c.popularity, c.difficulty).text, c.text);
    }
}

TEST(ExploreTextsTest, OriginRowsInDisplayOrder) {
    using Origin = ExploreTexts::Origin;
    // Hints are gathered into one row in the order given, and the spaces around " tele " are
    // trimmed before it is quoted.
    EXPECT_EQ(ExploreTexts::originRows({QStringLiteral("hint: tele "), QStringLiteral("hint:prompt")}, std::nullopt),
              QList<Origin>({{QStringLiteral("Suggested by App Store autocomplete after typing “tele”, “prompt”"),
                              QStringLiteral("keyboard")}}));
    // Description origins are gathered the same way, with the count choosing between app and apps.
    // Calling first() needs a list that is not empty, so an origin that gave no row would stop the
    // test here.
    EXPECT_EQ(ExploreTexts::originRows({QStringLiteral("desc:Foo")}, std::nullopt).first().text,
              QStringLiteral("In the description of 1 app: Foo"));
    EXPECT_EQ(ExploreTexts::originRows({QStringLiteral("desc:Foo"), QStringLiteral("desc:Bar")}, std::nullopt)
                  .first()
                  .text,
              QStringLiteral("In the description of 2 apps: Foo, Bar"));
    EXPECT_EQ(ExploreTexts::originRows({QStringLiteral("name")}, std::nullopt).first().text,
              QStringLiteral("In the name of the app"));
    // An unknown origin still gets a row, with a question mark as its symbol, so the list is not
    // left empty.
    EXPECT_EQ(ExploreTexts::originRows({QStringLiteral("odd")}, std::nullopt),
              QList<Origin>({{QStringLiteral("Unknown"), QStringLiteral("questionmark.circle")}}));
}

TEST(ExploreTextsTest, HeaderSentenceAndStatus) {
    ExploreResults results;
    EXPECT_EQ(ExploreTexts::headerSentence(results),
              QStringLiteral("Searches people make around it, from Apple's suggestions"));
    results.apps << ExploreResults::App{};
    EXPECT_EQ(ExploreTexts::headerSentence(results),
              QStringLiteral("Searches people make around it, from Apple's suggestions and the 1 apps Apple shows for it"));
    ExploreResults::RankedFor ranked;
    ranked.name = QStringLiteral("Tally – Counter");
    ranked.checked = 80;
    ranked.unchecked = 3;
    results.rankedFor = ranked;
    // The ranked app takes over the sentence although the results still hold an app from the step
    // before. Its name is cut at the dash, so "Tally – Counter" reads Tally, and the 3 unchecked
    // searches add the second sentence.
    EXPECT_EQ(ExploreTexts::headerSentence(results),
              QStringLiteral("Searches where Tally is in Apple's first 200 results, out of 80 Vantora "
                             "checked. Apple stopped answering before the last 3."));
    // Each pair is the number done and the total. With neither pair there is no status at all,
    // rather than an empty text.
    EXPECT_EQ(ExploreTexts::scoringStatus(std::pair(12, 40), std::pair(3, 40)),
              QStringLiteral("Scoring popularity 12 of 40, difficulty 3 of 40"));
    EXPECT_EQ(ExploreTexts::scoringStatus(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(ExploreTexts::keepTitle(3), QStringLiteral("Keep 3 Searches"));
    EXPECT_EQ(ExploreTexts::addTitle(QStringLiteral("Add to Foo's Rankings"), 3),
              QStringLiteral("Add to Foo's Rankings (3)"));
    EXPECT_EQ(ExploreTexts::ownRankHelp(std::nullopt, 4), QStringLiteral("None of your apps to compare with."));
}

// The row of counts says when the exploration was made as the locale's abbreviated date, the
// month as a word, never the all-number form.
TEST(ExploreTextsTest, TheHeaderGivesTheAbbreviatedDate) {
    // A QLocale made without arguments is a copy of the current default, kept here so that the
    // last line can restore it for the tests that follow. The loop uses expectations, not
    // assertions, so a failure does not skip that line.
    const QLocale before;
    ExploreResults results;
    results.searches.append({QStringLiteral("white noise"), 61, {}, std::nullopt});
    Exploration exploration(QStringLiteral("sleep"), QStringLiteral("Sleep"), QStringLiteral("us"),
                            results);
    // The day is above 12, so it cannot be mistaken for a month, and noon keeps the date well
    // clear of midnight.
    exploration.setCreatedAt(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* shown;
    } cases[] = {{QLocale::English, QLocale::UnitedStates, "explored Dec 15, 2026"},
                 {QLocale::English, QLocale::UnitedKingdom, "explored 15 Dec 2026"}};
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        const QStringList items = ExploreHeader::countItems(exploration, results, {});
        EXPECT_TRUE(items.contains(QString::fromUtf8(c.shown))) << items.join(" | ").toStdString();
    }
    QLocale::setDefault(before);
}

// Each chip needs its own width and a gap of 6, and 30 more is kept free. Ten chips of 50 need 500
// + 60 + 30 = 590, and exactly that much room is enough. At 100 not even four fit, since they need
// 254, but four are shown all the same.
TEST(KeptBarTest, ChipsFitByCandidateCounts) {
    const QList<int> twelve(12, 50);
    const struct {
        int available;
        qsizetype shown;
    } cases[] = {{2000, 12}, {50 * 10 + 6 * 10 + 30, 10}, {50 * 7 + 6 * 7 + 30, 7}, {100, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeptBar::fittingCount(twelve, 30, c.available), c.shown) << c.available;
    }
    // A list shorter than that smallest count is shown whole, even with no room for it.
    EXPECT_EQ(KeptBar::fittingCount(QList<int>(3, 500), 30, 10), 3);
    EXPECT_EQ(KeptBar::copyText({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\nb"));
}

} // namespace
} // namespace vantora

namespace vantora {
namespace {

// The app a run ranked for and the app compared with are named in the rank columns' tooltips
// as written, whatever their names look like.
TEST(ExploreTableTest, RankTooltipsShowAppNamesAsWritten) {
    using Column = ExploreTableModel::Column;
    // Qt shows a tooltip as rich text when it looks like markup and as plain text otherwise. The
    // first name has tags that would vanish if they were not escaped, and the second has none, so
    // an escape in a plain tooltip would be seen as written.
    for (const QString& name : {QStringLiteral("<b>Zorbly</b> & \"Co\""),
                                QStringLiteral("Zorbly & \"Co\"")}) {
        SCOPED_TRACE(name.toStdString());
        ExploreTableModel model;
        ExploreTableModel::State state;
        ExploreResults::RankedFor ranked;
        ranked.name = name;
        // The same name is given to both apps, so one check of the beginning serves both columns.
        state.rankedFor = ranked;
        state.comparedName = name;
        ExploreLine line;
        line.search.text = QStringLiteral("sleep");
        line.search.rank = 3;
        line.ownRank = 7;
        state.lines = {line};
        model.setState(state);
        // The columns depend on the state, so each position is looked up in the model after
        // setState() and not written as a number.
        for (const Column column : {Column::rank, Column::ownRank}) {
            const QString tip =
                model.data(model.index(0, int(model.columns().indexOf(column))), Qt::ToolTipRole)
                    .toString();
            EXPECT_TRUE(test::shownToolTip(tip).startsWith(name + QStringLiteral(" is #")))
                << tip.toStdString();
        }
    }
}

// The search column gets what the others leave, but at least 180: at 1200 the plain others take
// 560 and it gets 640. When room runs short, ownRank shrinks from 96 to 72 before foundIn goes
// from 120 towards 110. At 880 the ranked columns are 28 short of 908, so ownRank gives 24 and
// foundIn 4. Below the smallest widths nothing shrinks further, so 600 gives the same result as
// 730.
TEST(ExploreTableTest, TheSearchColumnTakesTheRoomAndTheOthersGiveUpSpareRoomFirst) {
    using Column = ExploreTableModel::Column;
    const QList<Column> plain{Column::keep,       Column::search, Column::popularity,
                              Column::difficulty, Column::top,    Column::foundIn};
    const QList<Column> ranked{Column::keep,       Column::search,     Column::rank,
                               Column::ownRank,    Column::popularity, Column::difficulty,
                               Column::top,        Column::foundIn};
    const struct {
        QList<Column> columns;
        int available;
        QList<int> widths;
    } cases[] = {
        {plain, 1200, {40, 640, 124, 124, 152, 120}},
        {plain, 740, {40, 180, 124, 124, 152, 120}},
        {plain, 730, {40, 180, 124, 124, 152, 110}},
        {plain, 600, {40, 180, 124, 124, 152, 110}},
        {ranked, 1200, {40, 472, 72, 96, 124, 124, 152, 120}},
        {ranked, 880, {40, 180, 72, 72, 124, 124, 152, 116}},
        {ranked, 854, {40, 180, 72, 72, 124, 124, 152, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(ExploreTable::columnWidths(c.columns, c.available), c.widths);
    }
    // The sums of the smallest widths are 730 for the plain columns and 874 for the ranked ones,
    // and the narrowest table adds 20 to either.
    EXPECT_EQ(ExploreTable::narrowest(false), 730 + 20);
    EXPECT_EQ(ExploreTable::narrowest(true), 874 + 20);
}

} // namespace
} // namespace vantora
