/*
 * Checks that progressCountSuffix adds the count to a label only when both numbers are known and
 * the total is above zero.
 */
#include <gtest/gtest.h>

#include <QList>

#include "platform/ProgressText.h"

namespace vantora {
namespace {

TEST(ProgressTextTest, CountsAreAddedOnlyWhenBothAreKnownAndThereIsATotal) {
    struct Case {
        std::optional<int> done;
        std::optional<int> total;
        const char* expected;
    };
    // A done count of 0 is still shown, while a total of 0 leaves the label bare.
    const QList<Case> cases{
        {3, 10, "Checking (3 of 10)"},
        {0, 1, "Checking (0 of 1)"},
        {0, 0, "Checking"},
        {3, std::nullopt, "Checking"},
        {std::nullopt, 10, "Checking"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progressCountSuffix(QStringLiteral("Checking"), c.done, c.total),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace vantora
