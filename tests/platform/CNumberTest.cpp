/*
 * Checks a table of texts against parseDecimal, which gives a number or nothing: the whole text
 * must be an optional sign, digits and, where there is a point, digits on both sides of it.
 */
#include <gtest/gtest.h>

#include "platform/CNumber.h"

namespace vantora {
namespace {

TEST(CNumberTest, PlainDecimalsReadOnlyDigitsASignAndAFraction) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Leading zeros do not change the base: 007 is 7.
    for (const Case& c : {Case{"16", 16.0}, Case{"-1", -1.0}, Case{"+2.5", 2.5}, Case{"007", 7.0},
                          Case{"0x10", std::nullopt}, Case{"1e3", std::nullopt},
                          Case{"inf", std::nullopt}, Case{"nan", std::nullopt},
                          Case{"1.", std::nullopt}, Case{".5", std::nullopt},
                          Case{" 3", std::nullopt}, Case{"3 ", std::nullopt},
                          Case{"", std::nullopt}, Case{"-", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CNumber::parseDecimal(QString::fromLatin1(c.text)), c.value);
    }
}

} // namespace
} // namespace vantora
