/*
 * Checks how a ScoredKeyword is flattened into a KeywordRow, and how rows compare and hash.
 * KeywordRow::fromScored copies the nested candidate and judgment values and adds the tick, either
 * for one keyword or for a list with ticks looked up by id. Equality and qHash are tested together
 * because a hashed container needs equal rows to have equal hashes.
 */
#include <gtest/gtest.h>

#include "plan/KeywordRow.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

// The six plain numbers all differ, so a value copied into the wrong field makes the comparison
// fail. Each call creates a new id, which lets two keywords from here be told apart by id alone.
ScoredKeyword scoredKeyword() {
    ScoredKeyword keyword;
    keyword.id = QUuid::createUuid();
    keyword.candidate.text = q("habit tracker");
    keyword.candidate.country = q("us");
    keyword.candidate.source = q("T,A");
    keyword.candidate.origins = words({"title:Acme", "user"});
    keyword.judgment.intent = 0.7;
    keyword.judgment.serpFit = 0.4;
    keyword.judgment.realism = 2.5;
    keyword.judgment.realismProbabilities = {{q("3"), 0.6}, {q("2"), 0.4}};
    keyword.judgment.realismConfidence = 0.6;
    keyword.judgment.kind = q("generic_category");
    keyword.judgment.kindProbabilities = {{q("generic_category"), 0.9}};
    keyword.judgment.kindConfidence = 0.9;
    keyword.serp = {SerpEntry{q("1"), q("Streaks"), q("Health"), 120}};
    keyword.composite = 71.5;
    keyword.placement = q("title / subtitle candidate");
    keyword.ownBrand = true;
    return keyword;
}

TEST(KeywordRowTest, TakesEveryFieldFromTheScoredKeywordAndTheTick) {
    const ScoredKeyword keyword = scoredKeyword();
    const KeywordRow row = KeywordRow::fromScored(keyword, true);
    const KeywordRow expected{
        .id = keyword.id,
        .text = q("habit tracker"),
        .source = q("T,A"),
        .origins = words({"title:Acme", "user"}),
        .intent = 0.7,
        .serpFit = 0.4,
        .realism = 2.5,
        .realismProbabilities = {{q("3"), 0.6}, {q("2"), 0.4}},
        .realismConfidence = 0.6,
        .kind = q("generic_category"),
        .kindProbabilities = {{q("generic_category"), 0.9}},
        .kindConfidence = 0.9,
        .serp = keyword.serp,
        .composite = 71.5,
        .placement = q("title / subtitle candidate"),
        .ownBrand = true,
        .selected = true,
    };
    EXPECT_EQ(row, expected);
    EXPECT_EQ(qHash(row), qHash(expected));
}

TEST(KeywordRowTest, RowsKeepTheOrderAndLookUpTicksById) {
    ScoredKeyword first = scoredKeyword();
    ScoredKeyword second = scoredKeyword();
    second.candidate.text = q("streak");
    // The first keyword has no entry among the ticks and counts as not ticked; the entry with an
    // unknown id adds no row.
    const QList<KeywordRow> rows =
        KeywordRow::fromScored({first, second}, {{second.id, true}, {QUuid::createUuid(), true}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, first.id);
    EXPECT_FALSE(rows[0].selected);
    EXPECT_EQ(rows[1].text, q("streak"));
    EXPECT_TRUE(rows[1].selected);
}

TEST(KeywordRowTest, AnyChangedFieldMakesADifferentRow) {
    const KeywordRow row = KeywordRow::fromScored(scoredKeyword(), false);
    KeywordRow ticked = row;
    ticked.selected = true;
    // serpFit is optional, and a missing value must not equal a present one.
    KeywordRow unjudged = row;
    unjudged.serpFit.reset();
    // C++ treats -0.0 and 0.0 as equal although their bits differ, so a hash taken from the raw
    // bits would give equal values different hashes.
    KeywordRow negativeZero = row;
    negativeZero.composite = -0.0;
    KeywordRow zero = row;
    zero.composite = 0.0;
    EXPECT_NE(row, ticked);
    // Unequal rows may share a hash in general; this checks that the tick takes part in it.
    EXPECT_NE(qHash(row), qHash(ticked));
    EXPECT_NE(row, unjudged);
    EXPECT_NE(qHash(row), qHash(unjudged));
    EXPECT_EQ(qHash(negativeZero), qHash(zero));
}

} // namespace
} // namespace vantora
