/*
 * Checks the advice on an app's subtitle: which phrases to propose, what the present subtitle
 * repeats from the title, and which searches a change would gain or lose. Proposals come from the
 * keyword rows placed as title candidates; words the title already has are left out, and the
 * composites of the rows a phrase completes add up to its score. The small helpers row(),
 * propose() and texts() keep the tables short, and the word helpers behind the proposals are
 * tested on their own as well.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "plan/Placement.h"
#include "plan/SubtitleAdvisor.h"
#include "plan/SubtitleDiagnosis.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using SubtitleAdvisor::Proposal;
using test::q;
using test::words;

// The default placement is the title candidate, since rows with another placement do not lead to
// proposals.
KeywordRow row(const char* text, double composite,
               QString placement = Placement::titleCandidate()) {
    KeywordRow result;
    result.text = q(text);
    result.composite = composite;
    result.placement = placement;
    return result;
}

// The limit is the length of the proposed text in characters, and count is the largest number of
// proposals returned.
QList<Proposal> propose(const QList<KeywordRow>& rows, const char* title, const char* subtitle,
                        qsizetype limit = 30, qsizetype count = 3) {
    return SubtitleAdvisor::propose(rows, q(title), q(subtitle), limit, count);
}

QStringList texts(const QList<Proposal>& proposals) {
    QStringList result;
    for (const Proposal& proposal : proposals) {
        result.append(proposal.text);
    }
    return result;
}

TEST(SubtitleAdvisorTest, NothingToProposeWithoutATitleRowThatNeedsAWord) {
    // Three reasons for an empty answer follow: the row is meant for the keyword field, the title
    // already covers the rows once plurals are folded and stop words ignored, or no proposals are
    // asked for.
    EXPECT_TRUE(propose({row("photo filters", 90, Placement::keywordField())}, "Photo Editor", "")
                    .isEmpty());
    EXPECT_TRUE(propose({row("photo editors", 90), row("the editor app", 80)}, "Photo Editor", "")
                    .isEmpty());
    EXPECT_TRUE(propose({row("photo filters", 90)}, "Photo Editor", "", 30, 0).isEmpty());
}

TEST(SubtitleAdvisorTest, ProposalLeavesOutTitleWordsAndCountsOnlyTitleRows) {
    // The score stays 80 although two rows are completed, because a composite that is not a number
    // adds nothing. The row with 99 is ignored for its placement.
    const QList<KeywordRow> rows = {
        row("filters app", std::numeric_limits<double>::quiet_NaN()),
        row("photo filters", 80),
        row("filters", 99, Placement::keywordField()),
        row("photos editing", 70, Placement::review()),
    };
    const QList<Proposal> expected = {
        {q("Filters"), words({"photo filters", "filters app"}), 80, words({"filters"})},
    };
    EXPECT_EQ(propose(rows, "Photo Editor", ""), expected);
}

TEST(SubtitleAdvisorTest, PluralFormsOfOneSearchMakeOnePhrase) {
    const QList<Proposal> expected = {
        {q("Filter"), words({"photo filter", "photo filters"}), 150, words({"filter"})},
    };
    // Both rows need the same folded word, so they make one proposal, spelled as in the higher
    // row, with 80 + 70 = 150.
    EXPECT_EQ(propose({row("photo filter", 80), row("photo filters", 70)}, "Photo Editor", ""),
              expected);
}

TEST(SubtitleAdvisorTest, TextMayFillTheLimitExactly) {
    // The phrase has 10 + 1 + 8 + 1 + 10 = 30 characters. With a limit of 29 it is dropped, not
    // shortened.
    const QList<KeywordRow> rows = {row("watercolor painting sketchbook", 60)};
    EXPECT_EQ(texts(propose(rows, "Art", "", 30)), words({"Watercolor Painting Sketchbook"}));
    EXPECT_TRUE(propose(rows, "Art", "", 29).isEmpty());
}

TEST(SubtitleAdvisorTest, SameWordsInAnotherOrderAreOneProposalTheShorterWinning) {
    const QList<KeywordRow> rows = {row("effects filters", 90), row("filter", 50),
                                    row("effect", 40)};
    // "Effects Filters" and the joined "Filter Effect" fold to the same two words, and the shorter
    // text stays. It completes all three rows: 90 + 50 + 40 = 180.
    const QList<Proposal> expected = {
        {q("Filter Effect"), words({"effects filters", "filter", "effect"}), 180,
         words({"filter", "effect"})},
        {q("Filter"), words({"filter"}), 50, words({"filter"})},
        {q("Effect"), words({"effect"}), 40, words({"effect"})},
    };
    EXPECT_EQ(propose(rows, "Photo Editor", ""), expected);
}

TEST(SubtitleAdvisorTest, CurrentEndingIsAppendedWhenItBringsANewWord) {
    struct Case {
        const char* subtitle;
        std::vector<KeywordRow> rows;
        QStringList expected;
    };
    // The ending is the last connector with the words after it: "Notes for Students" gives "for
    // students", which turns "Planner" into "Planner for Students". "Homework Notes" has no
    // connector, and in "Photo Editor for" nothing follows it.
    const Case cases[] = {
        {"Notes for Students",
         {row("homework planner", 90)},
         words({"Planner", "Planner for Students"})},
        // The phrase already has the ending's word.
        {"Notes for Students", {row("student planner", 90)}, words({"Student Planner"})},
        {"Homework Notes", {row("homework planner", 90)}, words({"Planner"})},
        {"Photo Editor for", {row("homework planner", 90)}, words({"Planner"})},
        // The ending's title word is filtered out, leaving its connector.
        {"Templates for Homework", {row("diary", 90)}, words({"Diary", "Diary for"})},
    };
    for (const Case& c : cases) {
        const QList<KeywordRow> rows(c.rows.begin(), c.rows.end());
        EXPECT_EQ(texts(propose(rows, "Homework Tracker", c.subtitle)), c.expected) << c.subtitle;
    }
}

TEST(SubtitleAdvisorTest, KeepsTheCurrentEndingAmongTheBest) {
    const QList<KeywordRow> rows = {row("habit planner", 90), row("habit journal", 80),
                                    row("habit goals", 70)};
    // "Planner Journal Goals" scores 90 + 80 + 70 = 240. With " for Students" it would have 34
    // characters, over the limit of 30, so the ending goes on "Planner Journal", which has 28 with
    // it.
    EXPECT_EQ(texts(propose(rows, "Habit Tracker", "Notes for Students", 30, 3)),
              words({"Planner Journal Goals", "Planner Journal", "Planner Journal for Students"}));
    // With two places, the phrase with the current ending takes the last one from plain "Planner
    // Journal", though both complete the same rows.
    EXPECT_EQ(texts(propose(rows, "Habit Tracker", "Notes for Students", 30, 2)),
              words({"Planner Journal Goals", "Planner Journal for Students"}));
    EXPECT_EQ(
        texts(propose(rows, "Habit Tracker", "", 30, 4)),
        words({"Planner Journal Goals", "Planner Journal", "Planner Goals", "Journal Goals"}));
}

TEST(SubtitleAdvisorTest, WordHelpers) {
    // "Best" is left out too, a word the TextRules stop words would have kept.
    EXPECT_EQ(SubtitleAdvisor::contentWords(q("The Best Photo Filters for Stories")),
              words({"photo", "filter", "story"}));
    // Words on the left keep their spelling. One from the right is added when its singular is new,
    // so "effects" comes in and "effect" after it does not.
    EXPECT_EQ(SubtitleAdvisor::mergeWords(words({"photo", "filters"}),
                                          words({"filter", "effects", "effect", "photos"})),
              words({"photo", "filters", "effects"}));
    EXPECT_EQ(
        SubtitleAdvisor::displayText(words({"filters", "&", "effects", "for", "straße", "élan"})),
        q("Filters & Effects for Straße Élan"));
    // Upper-casing can lengthen a text: "ß" becomes "SS" and the single character "ﬁ" becomes
    // "FI".
    EXPECT_EQ(SubtitleAdvisor::displayText(words({"ßpa", "ﬁx"})), q("SSpa FIx"));

    // The columns are the subtitle, the words to avoid in singular form, and the expected tail.
    // The last connector counts, so "for" wins over "&" in the first row, and it must stand alone
    // as a word, which "Rock&Roll" fails. If the avoided words leave nothing after it, the
    // connector goes too.
    const std::tuple<const char*, QStringList, QStringList> tails[] = {
        {"Edit Photos & Videos for Instagram 2", {}, words({"for", "instagram"})},
        {"Photos & Videos", {}, words({"&", "videos"})},
        {"Notes for Students", words({"student"}), {}},
        {"Photo Editor for", {}, {}},
        {"Photo Editor", {}, {}},
        {"Rock&Roll Notes", {}, {}},
        {"Notes für Schüler", {}, {}},
        {"Notes FOR Teachers!", {}, words({"for", "teachers"})},
        // Accents written as combining marks are the same word as composed ones.
        {"Recipes for Cafe\u0301s", words({"café"}), {}},
        {"Recipes for Cafe\u0301s", {}, words({"for", "cafés"})},
        {"Notes for ⓝⓞⓣⓔⓢ", {}, words({"for", "ⓝⓞⓣⓔⓢ"})},
    };
    for (const auto& [subtitle, avoid, tail] : tails) {
        EXPECT_EQ(
            SubtitleAdvisor::subtitleTail(q(subtitle), QSet<QString>(avoid.begin(), avoid.end())),
            tail)
            << subtitle;
    }
}

TEST(SubtitleAdvisorTest, TitleRowsAreStableByComposite) {
    // "a" and "d" tie at 10 and keep their given order. The row that is not a number needs a place
    // of its own, last, because NaN compares false with any number and would upset the sort.
    const QList<KeywordRow> rows = {row("a", 10), row("b", 50, Placement::keywordField()),
                                    row("c", 30), row("d", 10), row("e", std::nan(""))};
    QStringList order;
    for (const KeywordRow& r : SubtitleAdvisor::titleRows(rows)) {
        order.append(r.text);
    }
    EXPECT_EQ(order, words({"c", "a", "d", "e"}));
}

TEST(SubtitleDiagnosisTest, RepeatedWordsAndWastedCharacters) {
    struct Case {
        const char* title;
        const char* subtitle;
        QStringList repeated;
        qsizetype wasted;
    };
    // A repeated word costs its length plus one: "photos" gives 6 + 1 = 7, and "photo" with
    // "photos" 6 + 7 = 13. Stop words shared with the title, such as "best" and "free", cost
    // nothing, and "Editing" is not a form of "Editor".
    const Case cases[] = {
        {"Photo Editor", "", {}, 0},
        {"Photo Editor", "Photos & Filters", words({"photos"}), 7},
        {"Photo Editor", "Photo Photos Editing", words({"photo", "photos"}), 13},
        {"The Best Photo App for Free", "The Best App for Free", {}, 0},
        {"Café Menü", "Menüs & Cafés", words({"menüs", "cafés"}), 12},
    };
    for (const Case& c : cases) {
        const SubtitleAdvisor::Diagnosis diagnosis =
            SubtitleAdvisor::diagnose({}, q(c.title), q(c.subtitle));
        EXPECT_EQ(diagnosis.repeatedWords, c.repeated) << c.subtitle;
        EXPECT_EQ(diagnosis.wastedChars, c.wasted) << c.subtitle;
    }
}

TEST(SubtitleDiagnosisTest, CoversTheTitleRowsTheSubtitleCompletes) {
    const QList<KeywordRow> rows = {
        row("photo editor", 95),
        row("photo frames", 90),
        row("filters", 85, Placement::keywordField()),
        row("photo filters", 70),
        row("editor with filters", 80),
    };
    // "photo editor" is missing because the title alone completes it, and "photo frames" because
    // "frames" is nowhere. The rest is ordered by composite, 80 before 70, not as given.
    const SubtitleAdvisor::Diagnosis expected{
        {}, 0, words({"editor with filters", "photo filters"})};
    EXPECT_EQ(SubtitleAdvisor::diagnose(rows, q("Photo Editor"), q("Filters & Effects")), expected);
    EXPECT_EQ(SubtitleAdvisor::diagnose(rows, q("Photo Editor"), q("")),
              SubtitleAdvisor::Diagnosis{});
}

TEST(SubtitleDiagnosisTest, PreviewComparesCoverageBeforeAndAfter) {
    const QStringList searches = words({"photo editor", "photo filters", "collage maker",
                                        "photo frames", "photo stickers", "Photo Filters"});
    // The members are the searches covered afterwards, those gained, those lost, and the number
    // covered before. The present subtitle and keywords cover "photo editor", "photo filters",
    // "photo stickers" and "Photo Filters", which makes 4; spellings that differ in case count
    // separately.
    const SubtitleAdvisor::Preview expected{
        words({"photo editor", "collage maker", "photo frames"}),
        words({"collage maker", "photo frames"}),
        words({"photo filters", "photo stickers", "Photo Filters"}),
        4,
    };
    // After the title come the present subtitle and keywords, then the new ones; swapping the
    // pairs would swap gains and losses.
    EXPECT_EQ(SubtitleAdvisor::previewRecords(searches, q("Photo Editor"), q("Filters & Effects"),
                                              q("sticker"), q("Collage Maker"), q("frames")),
              expected);
    EXPECT_EQ(
        SubtitleAdvisor::previewRecords({}, q("Photo Editor"), q("Filters"), q(""), q(""), q("")),
        SubtitleAdvisor::Preview{});
}

} // namespace
} // namespace vantora
