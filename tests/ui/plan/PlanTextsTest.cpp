/*
 * Pins the exact wording of the plan page's sentences and the arithmetic behind its keyword field
 * meter. The text functions are called with plain values at the edges where wording changes: zero,
 * one, a full list, a passed limit. The packed words are then measured against a limit and turned
 * into segment widths. The judged line also depends on the process-wide default locale, so its
 * test has to put that back.
 */
#include <gtest/gtest.h>

#include "plan/Packer.h"
#include "ui/kit/ConjunctionList.h"
#include "ui/plan/PackedWord.h"
#include "ui/plan/PlanTexts.h"

namespace vantora {
namespace {

// The judged line names the run's day and abbreviated month in the order the locale writes them.
TEST(PlanTextsTest, TheJudgedLineWritesItsDayInTheLocalesOrder) {
    // A default-constructed QLocale copies the current default, which is restored at the end so
    // that later tests don't inherit the British one. The checks between are EXPECT, not ASSERT,
    // because a failed ASSERT would return before the restore.
    const QLocale kept;
    const QDateTime created(QDate(2026, 3, 5), QTime(12, 0));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(PlanTexts::headerSubtitle(4, created, QStringLiteral("us")),
              QStringLiteral("4 searches judged Mar 5 for the United States"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(PlanTexts::headerSubtitle(4, created, QStringLiteral("gb")),
              QStringLiteral("4 searches judged 5 Mar for the United Kingdom"));
    QLocale::setDefault(kept);
}

// Covers singular, plural and clamped counts. The title rows imply a limit of 30: 29 letters leave
// 1 character, and 34 letters, 4 too many, are told as 0 left and not as -4. Zero takes the
// plural, as in "0 words".
TEST(PlanTextsTest, CountedSentencesTakeTheirPluralOnlyAwayFromOne) {
    // Both texts are made while the table is built. The two lossWarning rows are dereferenced
    // there, so their inputs must be ones that give a warning.
    struct Case {
        QString made;
        QString expected;
    };
    // Long lists are cut: coversLine writes six searches in full and marks a seventh with an
    // ellipsis, and lossWarning names three of five searches and counts the other 2. The dropped
    // words of "focus timer" and "study timer" are timer, timer and study; they are merged and
    // sorted to study and timer, while the searches keep their given order. The room rows sit
    // around a limit of 100: 99 leaves 1, 100 leaves 0, 101 is 1 over.
    const QList<Case> cases{
        {PlanTexts::titleEmptyText(QString(29, u'a')),
         QStringLiteral("Keep it. No category word fits in the 1 character you have left; the "
                        "subtitle and keyword field carry the rest.")},
        {PlanTexts::titleEmptyText(QString(34, u'a')),
         QStringLiteral("Keep it. No category word fits in the 0 characters you have left; the "
                        "subtitle and keyword field carry the rest.")},
        {PlanTexts::coveredHeading(1), QStringLiteral("Already covers 1 strong search")},
        {PlanTexts::coveredHeading(0), QStringLiteral("Already covers 0 strong searches")},
        {PlanTexts::coversLine({QStringLiteral("a")}), QStringLiteral("Covers 1 search: a")},
        {PlanTexts::coversLine({"a", "b", "c", "d", "e", "f"}),
         QStringLiteral("Covers 6 searches: a, b, c, d, e, f")},
        {PlanTexts::coversLine({"a", "b", "c", "d", "e", "f", "g"}),
         QStringLiteral("Covers 7 searches: a, b, c, d, e, f, …")},
        {PlanTexts::quotedWords({QStringLiteral("photo")}), QStringLiteral("“photo”")},
        {PlanTexts::quotedWords({"photo", "edit"}), QStringLiteral("“photo” and “edit”")},
        {PlanTexts::quotedWords({"photo", "edit", "filter"}),
         QStringLiteral("“photo”, “edit” and “filter”")},
        {PlanTexts::tickedLegend(1), QStringLiteral("1 word from your ticks")},
        {PlanTexts::roomLegend(99), QStringLiteral("1 character left")},
        {PlanTexts::roomLegend(100), QStringLiteral("0 characters left")},
        {PlanTexts::roomLegend(101), QStringLiteral("1 over the limit")},
        {PlanTexts::pastingSummary(1, 0), QStringLiteral("Pasting the plan adds 1 word and drops 0.")},
        {PlanTexts::pastingSummary(0, 3), QStringLiteral("Pasting the plan adds 0 words and drops 3.")},
        {PlanTexts::lossSentence(QStringLiteral("habit app"), 4, {QStringLiteral("app")}),
         QStringLiteral("You rank #4 for “habit app”, and the plan drops “app” from it. Keep that "
                        "word if the search brings you downloads.")},
        {conjunctionList({"Germany", "France", "Italy"}), QStringLiteral("Germany, France, and Italy")},
        {PlanTexts::lossSentence(QStringLiteral("photo editor"), 7, {"photo", "editor"}),
         QStringLiteral("You rank #7 for “photo editor”, and the plan drops “photo” and “editor” "
                        "from it. Keep those words if the search brings you downloads.")},
        {PlanTexts::lossSentence(QStringLiteral("photo editor"), 7, {}),
         QStringLiteral("You rank #7 for “photo editor”, and the plan drops words from it. Keep "
                        "those words if the search brings you downloads.")},
        {*PlanTexts::lossWarning({{QStringLiteral("focus timer"), 3, {"timer"}},
                                  {QStringLiteral("study timer"), 12, {"timer", "study"}}}),
         QStringLiteral("The plan drops “study” and “timer”, words of 2 searches you rank for: "
                        "“focus timer” (#3) and “study timer” (#12). Keep the words of the ones "
                        "that bring you downloads.")},
        {*PlanTexts::lossWarning({{"a b", 1, {"b"}},
                                  {"c d", 2, {"d"}},
                                  {"e f", 3, {"f"}},
                                  {"g h", 4, {"h"}},
                                  {"i j", 5, {"j"}}}),
         QStringLiteral("The plan drops “b”, “d”, “f”, “h”, and “j”, words of 5 searches you rank "
                        "for: “a b” (#1), “c d” (#2), and “e f” (#3) and 2 more. Keep the words of "
                        "the ones that bring you downloads.")},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.made, test.expected);
    }
}

TEST(PlanTextsTest, TheSubtitleVerdictNamesItsRepeatsAndWhatTheyCost) {
    SubtitleAdvisor::Diagnosis clean;
    clean.covers = {QStringLiteral("habit tracker")};
    EXPECT_EQ(PlanTexts::subtitleVerdict(clean, QStringLiteral("Daily Goals")),
              QStringLiteral("No words repeated from the title. Covers 1 strong search."));

    SubtitleAdvisor::Diagnosis repeats;
    repeats.repeatedWords = {QStringLiteral("habit")};
    // The verdict takes this 6 as given, which is "Habit" with its space, and counts the 11 from
    // the subtitle "Habit Goals": 5 + 1 + 5.
    repeats.wastedChars = 6;
    EXPECT_EQ(PlanTexts::subtitleVerdict(repeats, QStringLiteral("Habit Goals")),
              QStringLiteral("Repeats “habit” from your title: 6 of 11 characters add nothing "
                             "Apple does not already index. Covers 0 strong searches."));
}

TEST(PlanTextsTest, TheKeywordFieldInfoNamesTheFillWordsOnlyWhenThereAreSome) {
    Packer::Result pack;
    // Eight words with three of them filled leave 8 - 3 = 5 to credit to the ticks.
    pack.words = {"a1", "a2", "a3", "a4", "a5", "a", "b", "c"};
    pack.filled = {"a", "b", "c"};
    EXPECT_TRUE(PlanTexts::keywordFieldInfo(pack).endsWith(
        QStringLiteral(" 5 words come from your ticks; the 3 in grey (a, b, c) fill the rest, your "
                       "live words first, so the field uses its 100 characters.")));
    // With no filled words the sentence about the grey ones has to go, even though the pack still
    // has words, and the text ends one sentence earlier.
    pack.filled.clear();
    EXPECT_TRUE(PlanTexts::keywordFieldInfo(pack).endsWith(QStringLiteral("plurals count once.")));
}

TEST(PackedFieldMeasureTest, NearlyFullOverAndOverflowingFollowTheRunningLength) {
    // Ten words of nine letters take 99 characters with their commas.
    const auto words = [](int count, int lastLength) {
        QStringList texts;
        for (int index = 0; index < count; ++index) {
            // Every word is one letter repeated, a different letter per index, so no two are
            // equal. Only the last one's length varies, which moves the total by single
            // characters.
            texts.append(QString(index + 1 == count ? lastLength : 9, QChar(u'a' + index)));
        }
        return PackedWord::list(texts, {});
    };
    struct Case {
        QList<PackedWord> words;
        qsizetype used;
        bool over;
        bool nearlyFull;
        qsizetype overflowing;
    };
    // The used length is the letters plus a comma between neighbours. Nine words ending in one of
    // eight letters give 72 + 8 + 8 = 88, not yet nearly full; a last word of ten gives 90, which
    // is. Ten words ending in one of eleven give 81 + 11 + 9 = 101, over by one, with one
    // overflowing entry. Exactly 100 is not over, and no words means 0, not a comma short of it.
    const QList<Case> cases{
        {{}, 0, false, false, 0},
        {words(10, 9), 99, false, true, 0},
        {words(10, 10), 100, false, true, 0},
        {words(10, 11), 101, true, true, 1},
        {words(9, 8), 88, false, false, 0},
        {words(9, 10), 90, false, true, 0},
    };
    for (const Case& test : cases) {
        const PackedFieldMeasure measure = PackedFieldMeasure::of(test.words, 100);
        EXPECT_EQ(measure.used, test.used);
        EXPECT_EQ(measure.over, test.over) << test.used;
        EXPECT_EQ(measure.nearlyFull, test.nearlyFull) << test.used;
        EXPECT_EQ(measure.overflowing.size(), test.overflowing) << test.used;
    }
}

TEST(PackedFieldMeasureTest, MeterSharesNeverFallBelowTwoNorDivideByANonPositiveLimit) {
    const QList<PackedWord> words = PackedWord::list({"a", "bb"}, {"ccc"});
    EXPECT_EQ(meterSegmentWidths(words, 100, 100), (QList<double>{2, 2, 2}));
    // At limit 10 and width 100 a character is 10 wide. The expected widths work out if a comma is
    // counted after every word but the last and 2 is taken off: (1 + 1) * 10 - 2 = 18, (2 + 1) *
    // 10 - 2 = 28, and 3 * 10 - 2 = 28. At limit 100 the same sums give 0, 1 and 1, which are
    // raised to 2.
    EXPECT_EQ(meterSegmentWidths(words, 10, 100), (QList<double>{18, 28, 28}));
    // A limit of zero or less gives no scale to divide by, so the segments fall back to the
    // smallest width.
    for (const qsizetype limit : {qsizetype(0), qsizetype(-5)}) {
        EXPECT_EQ(meterSegmentWidths(words, limit, 100), (QList<double>{2, 2, 2}));
    }
}

} // namespace
} // namespace vantora
