/*
 * Checks how a KeywordResult is built from a ScoredKeyword, whose lists and maps it offers both as
 * compact JSON columns and as values decoded from those columns. One full sample is altered field
 * by field to show what absent, non-finite and unreadable data turn into. The last test needs an
 * in-memory store, because the judge's name is taken from the run that a result is appended to and
 * is not kept by the result itself.
 */
#include <limits>

#include <gtest/gtest.h>

#include "AnalysisSamples.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "model/ScoredKeyword.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/TestNumbers.h"

namespace vantora {
namespace {

using test::nan;

TEST(KeywordResultTest, IsMadeFromAScoredKeyword) {
    const ScoredKeyword scored = test::fullScoredKeyword();
    const KeywordResult result(scored);

    EXPECT_EQ(result.id(), scored.id);
    EXPECT_EQ(result.text(), "tally counter");
    EXPECT_EQ(result.source(), "T,A");
    EXPECT_EQ(result.originsJSON(), R"(["title:Counter","hint:x"])");
    EXPECT_EQ(result.intent(), 0.8);
    EXPECT_EQ(result.serpFit(), 0.6);
    EXPECT_EQ(result.realism(), 2.0);
    EXPECT_EQ(result.realismProbsJSON(), R"({"0":0.1,"3":0.9})");
    EXPECT_EQ(result.realismConfidence(), 0.7);
    EXPECT_EQ(result.kind(), "generic_category");
    EXPECT_EQ(result.kindProbsJSON(), R"({"generic_category":1})");
    EXPECT_EQ(result.kindConfidence(), 0.95);
    // The comparison is byte for byte, so it also fixes the layout: no spaces, keys in
    // alphabetical order within each object, and apps in the order of the scored list.
    EXPECT_EQ(result.serpJSON(),
              R"([{"appId":"9","genre":"Utilities","name":"Counter+","ratingCount":1234},)"
              R"({"appId":"8","genre":"Productivity","name":"Clicker","ratingCount":0}])");
    EXPECT_FALSE(result.selected()); // whatever its placement
    EXPECT_EQ(result.inputTokens(), 321);
    EXPECT_EQ(result.run(), nullptr);

    EXPECT_EQ(result.origins(), scored.candidate.origins);
    EXPECT_EQ(result.serp(), scored.serp);
    Judgment expected = scored.judgment;
    expected.judge.clear(); // the judge is the run's, and there is no run yet
    EXPECT_EQ(result.judgment(), expected);
}

TEST(KeywordResultTest, EmptyAndAbsentValuesStayEmptyAndAbsent) {
    ScoredKeyword scored = test::fullScoredKeyword();
    // Empty and absent are kept apart: a cleared list becomes "[]" and a cleared map "{}", while a
    // reset optional stays nullopt instead of becoming 0.
    scored.candidate.origins.clear();
    scored.serp.clear();
    scored.judgment.realismProbabilities.clear();
    scored.judgment.serpFit.reset();
    scored.judgment.inputTokens.reset();
    const KeywordResult result(scored);

    EXPECT_EQ(result.originsJSON(), "[]");
    EXPECT_EQ(result.serpJSON(), "[]");
    EXPECT_EQ(result.realismProbsJSON(), "{}");
    EXPECT_EQ(result.serpFit(), std::nullopt);
    EXPECT_EQ(result.inputTokens(), std::nullopt);
    EXPECT_EQ(result.judgment().serpFit, std::nullopt);
    EXPECT_EQ(result.judgment().inputTokens, std::nullopt);
}

TEST(KeywordResultTest, ANonFiniteProbabilityCostsOnlyThatOption) {
    ScoredKeyword scored = test::fullScoredKeyword();
    // JSON has no NaN, so generic_category is written as null. Reading drops just that key, which
    // leaves {unrelated: 0.25}, and the realism map in its own column is untouched.
    scored.judgment.kindProbabilities = {{"generic_category", nan}, {"unrelated", 0.25}};
    const KeywordResult result(scored);

    EXPECT_EQ(result.kindProbsJSON(), R"({"generic_category":null,"unrelated":0.25})");
    EXPECT_EQ(result.judgment().kindProbabilities, (QMap<QString, double>{{"unrelated", 0.25}}));
    EXPECT_EQ(result.judgment().realismProbabilities, scored.judgment.realismProbabilities);
}

TEST(KeywordResultTest, UnreadableColumnsReadAsEmpty) {
    const KeywordResult made(test::fullScoredKeyword());
    // The rows go from no bytes, through cut-off JSON and the wrong kind of container, to single
    // bad elements. One bad element empties the whole value: ["a",1] gives no origins at all, not
    // ["a"], and an app with ratingCount 1.5 or none empties the list.
    const struct {
        QByteArray origins;
        QByteArray serp;
        QByteArray probabilities;
    } cases[] = {
        {"", "", ""},
        {"[", "[{", "{"},
        {"{}", "{}", "[]"},
        {R"(["a",1])", R"([{"appId":"1","name":"x","genre":"y"}])", R"({"a":"0.5"})"},
        {R"(["a"] x)", R"([{"appId":"1","name":"x","genre":"y","ratingCount":1.5}])", "null"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.origins.toStdString());
        KeywordResult result(test::fullScoredKeyword());
        result.setOriginsJSON(testCase.origins);
        result.setSerpJSON(testCase.serp);
        result.setKindProbsJSON(testCase.probabilities);

        EXPECT_TRUE(result.origins().isEmpty());
        EXPECT_TRUE(result.serp().isEmpty());
        // Only the kind column was damaged, so the rest of the judgment must still equal that of
        // an undamaged result.
        Judgment expected = made.judgment();
        expected.kindProbabilities.clear();
        EXPECT_EQ(result.judgment(), expected);
    }
}

TEST(KeywordResultTest, TakesItsJudgeFromTheRunItIsAppendedTo) {
    auto store = ModelContainer::inMemory(Schema::current());
    ModelContext& context = store->mainContext();
    context.setAutosaveEnabled(false);
    auto run = std::make_shared<AnalysisRun>();
    run->setJudge("kelo:kelo-large");
    context.insert(run);

    auto result = std::make_shared<KeywordResult>(test::fullScoredKeyword());
    context.insert(result);
    // Being inserted in the same context does not link the two; the judge stays empty until the
    // append.
    EXPECT_EQ(result->run(), nullptr);
    EXPECT_EQ(result->judgment().judge, "");

    run->appendKeyword(result);
    // One append sets both sides of the relation: the result points to its run, and the run lists
    // the result. No save is needed in between.
    EXPECT_EQ(result->run(), run);
    EXPECT_EQ(result->judgment().judge, "kelo:kelo-large");
    EXPECT_EQ(run->keywords(), QList<std::shared_ptr<KeywordResult>>({result}));
}

} // namespace
} // namespace vantora
