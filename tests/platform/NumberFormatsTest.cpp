/*
 * Pins the exact text that counts, dollar amounts and rates are shown as. Each test runs a table
 * of values through one formatter and prints the value when its text differs. The rows gather
 * where rounding, sign or size could change the form, and values that are not finite must read as
 * zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/NumberFormats.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

const double infinity = std::numeric_limits<double>::infinity();

TEST(NumberFormatsTest, CountsGroupThousandsWithCommas) {
    // The lowest qint64 has no positive counterpart, so negating it to format its digits would
    // overflow.
    const std::pair<qint64, const char*> counts[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1234, "-1,234"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& [value, text] : counts) {
        EXPECT_EQ(formatCount(value), q(text)) << value;
    }
}

TEST(NumberFormatsTest, DollarsShowCentsOnlyBelowTen) {
    // The unrounded amount decides on cents: 9.999 is below ten, so it rounds to $10.00, while 10
    // gives $10. Halves round away from zero, and 1e20 is beyond a 64-bit integer.
    const std::pair<double, const char*> dollars[] = {{0, "$0.00"},
                                                      {3.4, "$3.40"},
                                                      {9.999, "$10.00"},
                                                      {-2.5, "-$2.50"},
                                                      {10, "$10"},
                                                      {1234.5, "$1,235"},
                                                      {1234567.4, "$1,234,567"},
                                                      {-10.5, "-$11"},
                                                      {1e20, "$100,000,000,000,000,000,000"},
                                                      {infinity, "$0.00"},
                                                      {-0.0, "$0.00"}};
    for (const auto& [value, text] : dollars) {
        EXPECT_EQ(formatDollars(value), q(text)) << value;
    }
}

TEST(NumberFormatsTest, SignedPercentsAreWholeAndAlwaysSigned) {
    // The sign follows the rounded percent: -0.004 is -0.4%, which rounds to zero and takes a
    // plus.
    const std::pair<double, const char*> signedPercents[] = {
        {0.123, "+12%"}, {0, "+0%"},      {-0.004, "+0%"},   {-0.05, "-5%"},
        {0.005, "+1%"},  {-0.005, "-1%"}, {infinity, "+0%"}, {std::nan(""), "+0%"}};
    for (const auto& [value, text] : signedPercents) {
        EXPECT_EQ(signedPercentText(value), q(text)) << value;
    }
}

TEST(NumberFormatsTest, RatesKeepOneDecimalBelowTenPercent) {
    // 0.0999 is 9.99%, still below ten, so it keeps its decimal as 10.0%. Only an exact zero drops
    // it: 0.0004 gives 0.0%.
    const std::pair<double, const char*> percents[] = {
        {0, "0%"},    {0.034, "3.4%"},  {0.25, "25%"}, {0.0999, "10.0%"},
        {0.1, "10%"}, {0.0004, "0.0%"}, {1.5, "150%"}, {std::nan(""), "0%"}};
    for (const auto& [value, text] : percents) {
        EXPECT_EQ(formatPercent(value), q(text)) << value;
    }
}

} // namespace
} // namespace vantora
