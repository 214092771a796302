/*
 * Checks what the user can do with the searches of a run: tick, copy, delete and add them, and the
 * wording shown for it. A run built by the fixture holds the ticks as shared state, so the tests
 * change it through KeywordActions or RunTicks and then read the results back from the run.
 * Copying and deleting work on rows taken from the run instead, with a set of ids as the
 * selection. The first ticks depend on order: they are applied once, and the run remembers that.
 */
#include <gtest/gtest.h>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "support/ui/PlanRunFixture.h"
#include "ui/keywords/AddSearchesTexts.h"
#include "ui/keywords/KeywordActions.h"
#include "ui/keywords/RunTicks.h"

namespace vantora {
namespace {

class KeywordCommandsTest : public ::testing::Test, public test::PlanRunFixture {};

TEST_F(KeywordCommandsTest, MenuLabelsAreSingularForOneSearch) {
    // Holds the label for one search, the label for several and the expected plural. The expected
    // singular labels sit in a separate list matched by index, so both lists must keep the same
    // order.
    const QList<std::tuple<QString, QString, QString>> cases{
        {KeywordActions::tickLabel(1), KeywordActions::tickLabel(2), "Tick 2 Searches"},
        {KeywordActions::untickLabel(1), KeywordActions::untickLabel(3), "Untick 3 Searches"},
        {KeywordActions::copyLabel(1), KeywordActions::copyLabel(2), "Copy 2 Searches"},
        {KeywordActions::trackLabel(1), KeywordActions::trackLabel(2), "Track 2 in Rankings"},
        {KeywordActions::deleteLabel(1), KeywordActions::deleteLabel(4), "Delete 4 Searches…"},
    };
    const QStringList singular{"Tick", "Untick", "Copy Search", "Track in Rankings", "Delete Search…"};
    for (qsizetype index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(std::get<0>(cases[index]), singular[index]);
        EXPECT_EQ(std::get<1>(cases[index]), std::get<2>(cases[index]));
    }
}

TEST_F(KeywordCommandsTest, SpaceTicksAMixedSelectionThenUnticksIt) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    const auto results = run->keywords();
    results[0]->setSelected(true);
    // The random id belongs to no search in the run. It stands for a stale selection and must not
    // stop the other two from being toggled.
    const QSet<QUuid> targets{results[0]->id(), results[1]->id(), QUuid::createUuid()};
    const auto choices = KeywordActions::tickChoices(*run, targets);
    EXPECT_TRUE(choices.tick);
    EXPECT_TRUE(choices.untick);
    // One of the two searches is ticked, so the first toggle ticks both and returns true. The
    // second finds nothing left to tick, unticks both and returns false. The result is thus the
    // new state, not whether the call succeeded.
    EXPECT_TRUE(KeywordActions::toggleTicks(*run, targets));
    EXPECT_TRUE(results[1]->selected());
    EXPECT_FALSE(KeywordActions::toggleTicks(*run, targets));
    EXPECT_FALSE(results[0]->selected());
    EXPECT_FALSE(results[1]->selected());
}

TEST_F(KeywordCommandsTest, CopiesFollowTheRunsRowOrderAndTheDeleteQuestionNamesOneSearch) {
    const auto run = addRun(QStringLiteral("gb"), habitSearches());
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    // A QSet has no order of its own, and the ids are listed as 4, 0, 2 on purpose: the copied
    // lines must come out as rows 0, 2, 4, which can only be taken from the row list.
    const QSet<QUuid> three{rows[4].id, rows[0].id, rows[2].id};
    EXPECT_EQ(KeywordActions::copiedText(rows, three),
              rows[0].text + u'\n' + rows[2].text + u'\n' + rows[4].text);
    EXPECT_EQ(KeywordActions::deleteTitle(rows, {rows[1].id}),
              QStringLiteral("Delete “") + rows[1].text + QStringLiteral("”?"));
    EXPECT_EQ(KeywordActions::deleteTitle(rows, three), QStringLiteral("Delete 3 searches?"));
    // The storefront code has to become a country name with its article: "gb" reads "the United
    // Kingdom".
    EXPECT_EQ(KeywordActions::deleteMessage(1, QStringLiteral("gb")),
              QStringLiteral("Find Keywords won't suggest it again for the United Kingdom. "
                             "Rankings keeps following any you track there."));
}

TEST_F(KeywordCommandsTest, ARunIsTickedOnceWithItsGoodSearchesBesideExistingTicks) {
    const auto run = addRun(QStringLiteral("us"), habitSearches(), 50);
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    const QSet<QUuid> good = RunTicks::firstTickIds(rows, 50);
    QUuid weakId;
    for (const KeywordRow& row : rows) {
        // A composite of exactly 50 is still good, but a high score doesn't help a row whose
        // placement begins with "skip" or "own brand".
        EXPECT_EQ(good.contains(row.id), row.composite >= 50 && !row.placement.startsWith(u"skip") &&
                                             !row.placement.startsWith(u"own brand"))
            << row.text.toStdString();
        if (!good.contains(row.id)) {
            // Ends as the last row that isn't good. The searches must include at least one such
            // row, or the id stays null and no tick exists beforehand to be kept.
            weakId = row.id;
        }
    }
    for (const auto& result : run->keywords()) {
        if (result->id() == weakId) {
            result->setSelected(true);
        }
    }
    EXPECT_TRUE(RunTicks::applyFirstTicks(*run));
    EXPECT_TRUE(run->selectionInitialized());
    for (const auto& result : run->keywords()) {
        // The first ticks are added to those already there: the weak search keeps its tick
        // although it would not have earned one.
        EXPECT_EQ(result->selected(), good.contains(result->id()) || result->id() == weakId);
    }
    for (const auto& result : run->keywords()) {
        result->setSelected(false);
    }
    // With the run marked as set up, a second call returns false and changes nothing, so ticks the
    // user has cleared don't come back.
    EXPECT_FALSE(RunTicks::applyFirstTicks(*run));
    for (const auto& result : run->keywords()) {
        EXPECT_FALSE(result->selected());
    }
}

TEST_F(KeywordCommandsTest, ARunWithoutAListingIsMarkedSetUpWithoutTicks) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    run->setListingJSON(QByteArray());
    // Returns true although nothing gets ticked, because the run has still been set up.
    EXPECT_TRUE(RunTicks::applyFirstTicks(*run));
    EXPECT_TRUE(run->selectionInitialized());
    for (const auto& result : run->keywords()) {
        EXPECT_FALSE(result->selected());
    }
}

TEST_F(KeywordCommandsTest, TheAddSheetSaysWhatItWillAdd) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    QStringList many;
    for (int index = 0; index < 25; ++index) {
        many.append(QStringLiteral("search %1").arg(index));
    }
    struct Case {
        QString typed;
        QString hint;
        QString button;
    };
    // Matching ignores case and repeated spaces, so "Budget  Planner,budget planner" counts as one
    // search, and "HABIT tracker" and "goal  tracker" are found in the run, leaving "sleep log" to
    // add. Input made of separators alone acts like empty input. The button keeps its singular
    // title for zero as well as one.
    const QList<Case> cases{
        {QString(), "Separate searches with commas or new lines.", "Add Search"},
        {",\n ,", "Separate searches with commas or new lines.", "Add Search"},
        {"Budget  Planner,budget planner", "1 search to add.", "Add Search"},
        {"HABIT tracker, goal  tracker\nsleep log", "2 are already in this analysis. 1 search to add.",
         "Add Search"},
        {"habit tracker", "1 is already in this analysis. Nothing new to add.", "Add Search"},
        {many.join(u','), "Only the first 20 are added. 20 searches to add.", "Add 20 Searches"},
    };
    for (const Case& test : cases) {
        const AddSearchesPlan plan = AddSearchesPlan::of(test.typed, *run);
        EXPECT_EQ(plan.hint(), test.hint) << test.typed.toStdString();
        EXPECT_EQ(plan.addTitle(), test.button) << test.typed.toStdString();
    }
    // Numbering starts at 0, so "search 19" is the twentieth and last one kept of the 25. New
    // lines separate the searches here, where the table used commas.
    EXPECT_EQ(AddSearchesPlan::of(many.join(u'\n'), *run).toAdd.last(), QStringLiteral("search 19"));
    EXPECT_EQ(addSearchesProblem(2, {QStringLiteral("sleep log")}),
              QStringLiteral("Added 2. Vantora couldn't judge “sleep log”. Try it again in a moment."));
    EXPECT_EQ(addSearchesProblem(1, {"a", "b"}),
              QStringLiteral("Added 1. Vantora couldn't judge “a” and “b”. Try them again in a moment."));
}

} // namespace
} // namespace vantora
