/*
 * Pins the exact words, spoken names and symbol names that ChipTexts gives for word chips,
 * coverage chips and kind badges. The first two tests walk a table from an enum value or a
 * WordChipKind to its texts, and the last checks the badges one by one. Nothing is drawn and no
 * state is shared between the tests, so they can run in any order. The comparisons are letter for
 * letter, so a change of wording has to be made here as well.
 */
#include <gtest/gtest.h>

#include "ui/domain/ChipTexts.h"

namespace vantora {
namespace {

using Role = WordChipKind::Role;

// In this table a count is spoken only for the neutral role: 3 gives "tide, 3", while search with
// 3 stays "tide" and add with 4 stays "adds tide". A negative count is read as zero, so -2 gives
// "tide, 0", and a missing count leaves the bare word.
TEST(ChipTextsTest, WordChipsSayTheirRoleInWords) {
    const struct {
        WordChipKind kind;
        std::optional<qint64> count;
        const char* help;
        const char* spoken;
    } cases[] = {
        {WordChipKind::ofCoverage(Coverage::title), {}, "Covered by your title", "tide, Title"},
        {WordChipKind::ofCoverage(Coverage::keywordField), {}, "Covered by your keyword field",
         "tide, Keywords"},
        {WordChipKind::ofCoverage(Coverage::none), {}, "Not covered yet", "tide, Not covered"},
        {WordChipKind::ofCoverage(Coverage::partly), {},
         "Only some of its words are in your listing", "tide, Some words"},
        {WordChipKind::of(Role::neutral), {}, "", "tide"},
        {WordChipKind::of(Role::neutral), 3, "", "tide, 3"},
        {WordChipKind::of(Role::neutral), -2, "", "tide, 0"},
        {WordChipKind::of(Role::search), 3, "", "tide"},
        {WordChipKind::of(Role::gap), {}, "In searches judged for you, but not in your listing",
         "tide, not in your listing"},
        {WordChipKind::of(Role::shared), {}, "In its title and in yours",
         "tide, in your title too"},
        {WordChipKind::of(Role::add), 4, "Pasting the plan adds it", "adds tide"},
        {WordChipKind::of(Role::drop), {}, "Pasting the plan drops it", "drops tide"},
        {WordChipKind::of(Role::keep), {}, "Pasting the plan keeps it", "keeps tide"},
        {WordChipKind::of(Role::wasted), {},
         "Costs characters without adding anything Apple does not already index",
         "tide, wasted characters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChipTexts::wordChipHelp(c.kind), QString::fromUtf8(c.help));
        EXPECT_EQ(ChipTexts::wordChipAccessibleName(QStringLiteral("tide"), c.kind, c.count),
                  QString::fromUtf8(c.spoken));
    }
    EXPECT_EQ(ChipTexts::wordChipCountText(3), "· 3");
    // A kind made with of() carries Coverage::title, so it equals one built by hand with that
    // value. The coverage takes part in the comparison, which is why title and subtitle chips
    // differ.
    EXPECT_EQ(WordChipKind::of(Role::gap), (WordChipKind{Role::gap, Coverage::title}));
    EXPECT_NE(WordChipKind::ofCoverage(Coverage::title),
              WordChipKind::ofCoverage(Coverage::subtitle));
}

// Coverage::none has sentences of its own, while the other values put their label after "Covered
// by". That holds for partly too, which is spoken as "Covered by Some words". The form for the
// plan starts in lower case because it continues after "with the plan,".
TEST(ChipTextsTest, CoverageChipsNameTheFieldThatCoversTheSearch) {
    const struct {
        Coverage coverage;
        const char* label;
        const char* symbol;
        const char* toolTip;
        const char* spoken;
        const char* thenSpoken;
    } cases[] = {
        {Coverage::title, "Title", "textformat", "Covered by your title", "Covered by Title",
         "with the plan, covered by Title"},
        {Coverage::subtitle, "Subtitle", "text.alignleft", "Covered by your subtitle",
         "Covered by Subtitle", "with the plan, covered by Subtitle"},
        {Coverage::keywordField, "Keywords", "key.horizontal", "Covered by your keyword field",
         "Covered by Keywords", "with the plan, covered by Keywords"},
        {Coverage::partly, "Some words", "circle.lefthalf.filled",
         "Only some of its words are in your listing", "Covered by Some words",
         "with the plan, covered by Some words"},
        {Coverage::none, "Not covered", "circle.dashed",
         "No word of this search is in your title, subtitle or keyword field", "Not covered",
         "with the plan, not covered"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChipTexts::coverageLabel(c.coverage), QString::fromUtf8(c.label));
        EXPECT_EQ(ChipTexts::coverageSymbol(c.coverage), QString::fromUtf8(c.symbol));
        EXPECT_EQ(ChipTexts::coverageChipToolTip(c.coverage), QString::fromUtf8(c.toolTip));
        EXPECT_EQ(ChipTexts::coverageChipAccessibleName(c.coverage), QString::fromUtf8(c.spoken));
        EXPECT_EQ(ChipTexts::coverageChangeThenAccessibleName(c.coverage),
                  QString::fromUtf8(c.thenSpoken));
    }
}

TEST(ChipTextsTest, KindBadgesHaveTheirWordsAndTooltips) {
    EXPECT_EQ(ChipTexts::kindBadgeText(KindBadgeKind::yourKind), "your kind");
    EXPECT_EQ(ChipTexts::kindBadgeText(KindBadgeKind::you), "You");
    EXPECT_EQ(ChipTexts::kindBadgeText(KindBadgeKind::thisNiche), "this niche");
    EXPECT_EQ(ChipTexts::kindBadgeToolTip(KindBadgeKind::yourKind),
              "Vantora judged it the same kind of app as yours");
    // This badge has no explanation to give, and an empty string is how that is told.
    EXPECT_TRUE(ChipTexts::kindBadgeToolTip(KindBadgeKind::you).isEmpty());
    EXPECT_EQ(ChipTexts::kindBadgeToolTip(KindBadgeKind::thisNiche),
              "Among the apps Apple ranks for what you explored");
}

} // namespace
} // namespace vantora
