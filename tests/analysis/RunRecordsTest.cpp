/*
 * Checks the small functions that turn a run's figures, judgments and failures into records, and
 * those that match and filter lists of searches. No store, network or event loop is involved: the
 * tests build plain values, call a function and compare the result exactly, doubles included. The
 * rules held here are how numbers round, what becomes of those that are not finite, and when two
 * texts count as the same search.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "analysis/RunJudging.h"
#include "analysis/RunLists.h"
#include "analysis/RunRecords.h"
#include "analysis/AnalysisError.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::words;

// The cases fit a price of 0.042 per million tokens: 1'234'567 tokens cost 0.051851814, kept as
// 0.051852, while 11 tokens cost 0.000000462 and round to 0.
TEST(RunRecordsTest, EstimatesTheCostToSixDecimals) {
    const QList<std::pair<qint64, double>> cases = {
        {1'000'000, 0.042}, {0, 0.0}, {1'234'567, 0.051852}, {11, 0.0}, {999, 0.000042},
        // 0.0000105 exactly: the half goes away from zero.
        {250, 0.000011},
    };
    for (const auto& [tokens, cost] : cases) {
        SCOPED_TRACE(tokens);
        EXPECT_EQ(estimatedCostUsd(tokens), cost);
    }
}

TEST(RunRecordsTest, RecordsAKeywordWithItsScoreToOneDecimal) {
    ScoredKeyword keyword;
    keyword.candidate.text = "white noise";
    keyword.candidate.source = "T,A";
    keyword.judgment.kind = "generic_category";
    // 72.25 and -0.25 are exact in binary, so they are true halves and show rounding away from
    // zero; a composite that is not finite is recorded as 0.
    const QList<std::pair<double, double>> cases = {
        {72.25, 72.3}, {72.24, 72.2}, {-0.25, -0.3}, {std::nan(""), 0.0},
        {std::numeric_limits<double>::infinity(), 0.0}};
    for (const auto& [composite, score] : cases) {
        SCOPED_TRACE(composite);
        keyword.composite = composite;
        EXPECT_EQ(keywordRecord(keyword),
                  JSONValue::object({{"text", "white noise"},
                                     {"score", score},
                                     {"kind", "generic_category"},
                                     {"src", "T,A"}}));
    }
}

TEST(RunRecordsTest, AFailureRecordCarriesTheErrorsSentence) {
    const JSONValue record =
        failureRecord("rain", std::make_exception_ptr(AnalysisError::noKeywords()));
    EXPECT_EQ(record, JSONValue::object({{"keyword", "rain"},
                                         {"error", "No keywords to judge. Enable competitor "
                                                   "mining or add some."}}));
}

TEST(RunRecordsTest, AJudgmentsNumbersThatAreNotFiniteCountAsZero) {
    Judgment judgment;
    judgment.intent = std::nan("");
    judgment.realism = std::numeric_limits<double>::infinity();
    judgment.serpFit = -std::numeric_limits<double>::infinity();
    judgment.kindConfidence = std::nan("");
    const Judgment finite = finiteJudgment(judgment);
    EXPECT_EQ(finite.intent, 0.0);
    EXPECT_EQ(finite.realism, 0.0);
    EXPECT_EQ(finite.serpFit, 0.0);
    EXPECT_EQ(finite.kindConfidence, 0.0);
}

Candidate candidate(const QString& text) {
    return Candidate{text, "us", std::nullopt, std::nullopt, std::nullopt, "A", {}};
}

QStringList textsOf(const QList<Candidate>& candidates) {
    QStringList texts;
    for (const Candidate& c : candidates) {
        texts.append(c.text);
    }
    return texts;
}

TEST(RunListsTest, ComparesSearchesByTheirNormalisedText) {
    const QList<Candidate> list = {candidate("Rain  Sounds"), candidate("rain sounds"),
                                   candidate("   "), candidate("Calm"), candidate("calm ")};
    // Of equal searches the first spelling is kept, and a blank candidate is dropped.
    EXPECT_EQ(textsOf(dedupeCandidates(list)), words({"Rain  Sounds", "Calm"}));
    // Both term lists exclude. The blank candidate stays, unlike in dedupeCandidates, since
    // neither list names it.
    EXPECT_EQ(textsOf(excludingTerms(list, {"rain sounds"}, {"calm"})), words({"   "}));
    EXPECT_EQ(textsOf(excludingTerms(list, {}, {})), textsOf(list));
}

TEST(RunListsTest, APromptIsAnsweredWhenTheStoreSuggestsItBack) {
    // Case and accents are ignored, but the whole text must match: a longer suggestion that starts
    // with the prompt is no answer.
    EXPECT_TRUE(hintsContain("cafe music", words({"jazz", "Café Music"})));
    EXPECT_FALSE(hintsContain("cafe music", words({"cafe music app"})));
    EXPECT_FALSE(hintsContain("cafe music", {}));
}

TEST(RunListsTest, ShortlistHelpersFindKeywordsByText) {
    QList<ScoredKeyword> keywords;
    for (const char* text : {"Sleep Sounds", "white noise", "rain"}) {
        keywords.append(scoredKeyword(candidate(text), Judgment()));
    }
    // The match ignores case and a plural ending, yet one word of a longer keyword finds nothing.
    EXPECT_EQ(indexOfFolded(keywords, "sleep sound"), 0);
    EXPECT_EQ(indexOfFolded(keywords, "noise"), std::nullopt);
    // No terms keeps nothing, whereas excludingTerms with no terms removes nothing.
    EXPECT_TRUE(keepingTerms(keywords, {}).isEmpty());
    ASSERT_EQ(keepingTerms(keywords, {"sleep sounds", "rain"}).size(), 2);
    EXPECT_EQ(keepingTerms(keywords, {"sleep sounds", "rain"})[1].candidate.text, "rain");
    EXPECT_NE(keywords[0].id, keywords[1].id);

    TopResults top;
    top.insert("rain", {SerpEntry{"7", "Calm", "Health", 3}});
    // An empty list counts as having no top results, so only "rain" is left out below.
    top.insert("white noise", {});
    EXPECT_EQ(withoutTopResults(words({"Sleep Sounds", "white noise", "rain"}), top),
              words({"Sleep Sounds", "white noise"}));
}

} // namespace
} // namespace vantora
