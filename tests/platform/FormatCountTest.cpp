/*
 * Checks that formatCount puts commas between groups of three digits, down to the smallest qint64,
 * whose positive counterpart does not fit the type and so cannot be reached by negating.
 */
#include <limits>

#include <gtest/gtest.h>

#include "platform/NumberFormats.h"

namespace vantora {
namespace {

TEST(FormatCountTest, GroupsDigitsInThrees) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-12345, "-12,345"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatCount(value), QString::fromUtf8(text)) << value;
    }
}

} // namespace
} // namespace vantora
