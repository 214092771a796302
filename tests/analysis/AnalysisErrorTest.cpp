/*
 * Checks that each kind of analysis error wraps its detail in the right sentence and gives that
 * sentence through both message() and what().
 */
#include <gtest/gtest.h>

#include "analysis/AnalysisError.h"

namespace vantora {
namespace {

TEST(AnalysisErrorTest, EachFailureReadsItsSentence) {
    struct Case {
        AnalysisError error;
        AnalysisError::Kind kind;
        QString sentence;
    };
    const Case cases[] = {
        {AnalysisError::listing("The analysis has no listing."), AnalysisError::Kind::Listing,
         "Could not fetch the listing: The analysis has no listing."},
        // A message is taken as written, placeholders and all.
        {AnalysisError::allFailed("HTTP 500 for %1"), AnalysisError::Kind::AllFailed,
         "Every keyword failed to judge: HTTP 500 for %1"},
        {AnalysisError::noKeywords(), AnalysisError::Kind::NoKeywords,
         "No keywords to judge. Enable competitor mining or add some."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.message(), c.sentence);
        // what() holds bytes, so it is decoded as UTF-8 before comparing.
        EXPECT_EQ(QString::fromUtf8(c.error.what()), c.sentence);
    }
    // The detail is the bare text without the sentence around it, and empty for a kind that takes
    // none.
    EXPECT_EQ(AnalysisError::listing("x").detail(), "x");
    EXPECT_TRUE(AnalysisError::noKeywords().detail().isEmpty());
}

} // namespace
} // namespace vantora
