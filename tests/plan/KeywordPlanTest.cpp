/*
 * Checks how KeywordPlan::build turns scored keyword rows and an app listing into a plan. Rows
 * whose placement marks them for the title or subtitle are taken from the highest composite down
 * and charged against the room left in the title, then in the subtitle; the best of those that fit
 * neither are listed as having no room. Apart from that, the ticked rows go to Packer::pack with
 * their composite as weight, and weak rows are collected with a reason. When filling is asked for,
 * unticked usable rows, a pool of searches and the live field are used to extend the packed field.
 */
#include <gtest/gtest.h>

#include "plan/KeywordExplanation.h"
#include "plan/KeywordPlan.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

// The plan goes by this placement text: a row placed under "review" gets no title or subtitle
// suggestion even with the highest composite.
const char* const kTitleRoute = "title / subtitle candidate";

KeywordRow planRow(const char* text, const char* placement, double composite, double intent = 0.7,
               bool selected = false) {
    KeywordRow row;
    row.id = QUuid::createUuid();
    row.text = q(text);
    row.placement = q(placement);
    row.composite = composite;
    row.intent = intent;
    row.realism = 3;
    row.kind = q("generic_category");
    row.selected = selected;
    return row;
}

Listing titled(const char* name, const char* subtitle = "") {
    Listing listing;
    listing.name = q(name);
    listing.subtitle = q(subtitle);
    return listing;
}

QStringList texts(const QList<PlanSuggestion>& suggestions) {
    QStringList list;
    for (const PlanSuggestion& suggestion : suggestions) {
        list.append(suggestion.text);
    }
    return list;
}

QStringList texts(const QList<WeakFitItem>& items) {
    QStringList list;
    for (const WeakFitItem& item : items) {
        list.append(item.text);
    }
    return list;
}

// By default nothing is filled, so tests that leave out the last arguments see only what the
// ticked rows give.
KeywordPlan build(const QList<KeywordRow>& rows, const Listing& app, bool fill = false,
                  const QList<std::pair<QString, double>>& pool = {},
                  const QString& live = QString()) {
    return KeywordPlan::build(rows, app, fill, pool, live);
}

TEST(KeywordPlanTest, NoRowsGiveAnEmptyPlan) {
    const KeywordPlan plan = build({}, titled("Acme Notes", "Daily"));
    EXPECT_TRUE(plan.titleSuggestions.isEmpty());
    EXPECT_TRUE(plan.subtitleSuggestions.isEmpty());
    EXPECT_TRUE(plan.noRoomFor.isEmpty());
    EXPECT_TRUE(plan.weakFits.isEmpty());
    EXPECT_EQ(plan.pack, Packer::pack({}, q("Acme Notes"), q("Daily"), 100));
}

TEST(KeywordPlanTest, RoutesTitleSearchesByTheRoomTheirMissingWordsNeed) {
    const QList<KeywordRow> rows = {
        planRow("the app", kTitleRoute, 50),    planRow("daily planner", kTitleRoute, 70),
        planRow("unplaced", "review", 99), planRow("habit tracker", kTitleRoute, 80, 0.7, true),
        planRow("notes", kTitleRoute, 65),      planRow("Note", kTitleRoute, 65),
    };
    // The name takes 10 of 30 characters. "habit tracker" with a space before it brings that to
    // 24, and "daily planner" would need 14 more, so it moves to the subtitle. "notes" and "Note"
    // are already in the name. "the app" still goes to the title although its full text would not
    // fit in the 6 characters left, so stop words are not charged at their full length.
    const KeywordPlan plan = build(rows, titled("Acme Notes"));
    // The order is by composite, and the two rows with 65 stay in row order.
    EXPECT_EQ(texts(plan.titleSuggestions), words({"habit tracker", "notes", "Note", "the app"}));
    EXPECT_EQ(texts(plan.subtitleSuggestions), words({"daily planner"}));
    EXPECT_TRUE(plan.noRoomFor.isEmpty());

    const PlanSuggestion& habit = plan.titleSuggestions[0];
    EXPECT_DOUBLE_EQ(habit.fit, 80);
    EXPECT_FALSE(habit.alreadyThere);
    EXPECT_EQ(habit.why, KeywordExplanation::sentences(rows[3]).why);
    EXPECT_TRUE(plan.titleSuggestions[1].alreadyThere);
    EXPECT_TRUE(plan.titleSuggestions[2].alreadyThere);
    EXPECT_FALSE(plan.titleSuggestions[3].alreadyThere); // stop words only
    // Ids differ between suggestions and also between two builds from the same rows, so an id
    // cannot be used to find a suggestion again in a rebuilt plan.
    EXPECT_NE(habit.id, plan.titleSuggestions[1].id);
    EXPECT_NE(habit.id, build(rows, titled("Acme Notes")).titleSuggestions[0].id);
}

TEST(KeywordPlanTest, AFullTitleSendsEvenTheSmallestNeedOnward) {
    struct Case {
        const char* name;
        const char* appSubtitle;
        QList<KeywordRow> rows;
        QStringList title, subtitle, noRoom;
    };
    // In the first case 10 + 1 + 19 fills the title, and even a lone stop word then has to move
    // on. In the second, "streak goals" brings the title to 23 and "streak" is charged 7 again,
    // which makes 30 and pushes "goals" out. In the third, the title has 3 characters left and the
    // subtitle 1, so six rows fit nowhere and the two lowest, "foxtrot" and "alpha", are dropped
    // from the list.
    const Case cases[] = {
        {"title filled to exactly 30",
         "",
         {planRow("habit tracker daily", kTitleRoute, 90), planRow("the", kTitleRoute, 10)},
         words({"habit tracker daily"}),
         words({"the"}),
         {}},
        {"a missing word counted again by a later search",
         "",
         {planRow("streak goals", kTitleRoute, 90), planRow("streak", kTitleRoute, 80), planRow("goals", kTitleRoute, 70)},
         words({"streak goals", "streak"}),
         words({"goals"}),
         {}},
        {"both fields nearly full keep the best four without room",
         "Build better habits every day",
         {planRow("alpha", kTitleRoute, 10), planRow("bravo", kTitleRoute, 60), planRow("charlie", kTitleRoute, 50),
          planRow("delta", kTitleRoute, 40), planRow("echo", kTitleRoute, 30), planRow("foxtrot", kTitleRoute, 20),
          planRow("gym log workouts", kTitleRoute, 95)},
         words({"gym log workouts"}),
         {},
         words({"bravo", "charlie", "delta", "echo"})},
    };
    for (const Case& c : cases) {
        const KeywordPlan plan = build(c.rows, titled("Acme Notes", c.appSubtitle));
        EXPECT_EQ(texts(plan.titleSuggestions), c.title) << c.name;
        EXPECT_EQ(texts(plan.subtitleSuggestions), c.subtitle) << c.name;
        EXPECT_EQ(texts(plan.noRoomFor), c.noRoom) << c.name;
    }
}

TEST(KeywordPlanTest, PacksTheTickedRowsAndListsTheWeakOnesByIntent) {
    KeywordRow competitor = planRow("streaks", "skip · competitor name", 90, 0.7);
    competitor.kind = q("competitor_or_brand");
    const QList<KeywordRow> rows = {
        planRow("mood journal", "low", 30, 0.3, true),
        planRow("habit tracker", kTitleRoute, 80, 0.9, true),
        competitor,
        planRow("water reminder", "keyword field", 55, 0.6, true),
        planRow("sleep diary", "low", 35, 0.3),
    };
    const KeywordPlan plan = build(rows, titled("Acme Notes"));
    // Ticks alone decide what is packed: "mood journal" is included in spite of its low placement,
    // and the unticked rows are not.
    EXPECT_EQ(
        plan.pack,
        Packer::pack({{q("mood journal"), 30}, {q("habit tracker"), 80}, {q("water reminder"), 55}},
                     q("Acme Notes"), QString(), 100));
    // The highest intent comes first and equal intents keep row order. "mood journal" is listed
    // here although it is also packed, so a tick does not hide a weak row.
    EXPECT_EQ(texts(plan.weakFits), words({"streaks", "mood journal", "sleep diary"}));
    EXPECT_EQ(plan.weakFits[0].reason, q("A competitor's name."));
    EXPECT_EQ(plan.weakFits[1].reason, q("Few searchers want it."));
    EXPECT_DOUBLE_EQ(plan.weakFits[1].intent, 0.3);
}

TEST(KeywordPlanTest, FillingAddsUnusedUsableRowsThenThePool) {
    // "noise" has the highest composite but a low placement, so it must not be used for filling.
    const QList<KeywordRow> rows = {
        planRow("focus timer", "review", 45, 0.5, true),
        planRow("study planner", "review", 42),
        planRow("pomodoro", "keyword field", 60),
        planRow("noise", "low", 90),
    };
    const QList<std::pair<QString, double>> pool = {{q("deep work"), 5}};
    const Listing app = titled("Acme Notes");

    // With filling off, neither the pool nor the live field "calm" may reach the result.
    EXPECT_EQ(build(rows, app, false, pool, q("calm")).pack.field, q("focus,timer"));

    const KeywordPlan filled = build(rows, app, true, pool, q("calm"));
    const Packer::Result first = Packer::pack({{q("focus timer"), 45}}, app.name, QString(), 100);
    // The unticked rows are ordered by composite, not by position, and the pool comes after them
    // with its own weight. In the field, the live word "calm" still stands before all of these.
    EXPECT_EQ(filled.pack,
              Packer::packAndFill(
                  first, {{q("pomodoro"), 60}, {q("study planner"), 42}, {q("deep work"), 5}},
                  q("calm"), app.name, QString(), 100));
    EXPECT_EQ(filled.pack.field, q("focus,timer,calm,pomodoro,study,planner,deep,work"));
}

} // namespace
} // namespace vantora
