/*
 * Checks that constantTimeEquals goes by content and length, with pairs that differ in the first
 * byte, the last or the length.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/ConstantTime.h"

using namespace vantora;

TEST(ConstantTimeTest, EqualOnlyForTheSameBytes) {
    // The explicit length of 3 keeps the byte after the zero, where that pair differs.
    const struct {
        QByteArray a;
        QByteArray b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"token-1", "token-1", true},
        {"token-1", "token-2", false},
        {"xoken-1", "token-1", false},
        {"token-1", "token-10", false},
        {"token", "", false},
        {QByteArray("a\0b", 3), QByteArray("a\0c", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(constantTimeEquals(c.a, c.b), c.equal) << c.a.toHex().constData() << " "
                                                          << c.b.toHex().constData();
    }
}
