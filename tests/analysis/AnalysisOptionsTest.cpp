#include <gtest/gtest.h>

#include "analysis/AnalysisOptions.h"

namespace vantora {
namespace {

// Designated initialisers must follow declaration order, so this only compiles while the
// fields keep the order that the run set-up fills them in.
TEST(AnalysisOptionsTest, FieldsAreDeclaredInOrder) {
    const AnalysisOptions options{
        .country = "us",
        .oneLiner = "Counts things",
        .subtitle = "Count anything",
        .liveKeywords = "tally,count",
        .model = "kelo-latest",
        .concurrency = 12,
        .serp = true,
        .serpRpm = 15,
        .serpLimit = 8,
        .serpBudgetSeconds = 240.0,
        .mine = true,
        .count = 30,
        .maxCandidates = 150,
        .maxCompetitors = 12,
        .weights = {0.55, 0.30, 0.15},
        .minScore = 55,
        .refresh = false,
    };
    AnalysisOptions changed = options;
    changed.serpBudgetSeconds.reset();
    EXPECT_EQ(options.serpBudgetSeconds, 240.0);
    EXPECT_FALSE(changed.serpBudgetSeconds.has_value());
}

} // namespace
} // namespace vantora
