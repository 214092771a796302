#include <gtest/gtest.h>

#include "ui/plan/WordHighlight.h"

namespace vantora {
namespace {

TEST(WordHighlightTest, AWordLitAtOnceLeavesAnotherGoingOutWhereItWas) {
    WordHighlight highlight;
    highlight.begin({"goal"}, 1.0, {"goal"});
    // "goal" goes out; half-way through, "mood" is lit at once.
    highlight.begin({}, 1.0);
    EXPECT_DOUBLE_EQ(highlight.level("goal", 0.5), 0.5);
    highlight.begin({"mood"}, 0.5, {"mood"});
    struct Case {
        double progress;
        double goal;
        double mood;
    };
    for (const Case& c : {Case{0.0, 0.5, 1.0}, Case{0.5, 0.25, 1.0}, Case{1.0, 0.0, 1.0}}) {
        EXPECT_DOUBLE_EQ(highlight.level("goal", c.progress), c.goal) << c.progress;
        EXPECT_DOUBLE_EQ(highlight.level("mood", c.progress), c.mood) << c.progress;
    }
    // A word never lit stays plain.
    EXPECT_DOUBLE_EQ(highlight.level("habit", 0.3), 0.0);
}

} // namespace
} // namespace vantora
