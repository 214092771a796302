/*
 * Tests the shortening of a text to its first sentence, within a character limit, through one
 * table of texts, limits and results.
 */
#include <gtest/gtest.h>

#include "plan/FirstSentence.h"

namespace vantora {
namespace {

TEST(FirstSentenceTest, CutsAfterTheFirstSentenceOfTheFirstLine) {
    // A sentence mark ends the sentence only before white space or the end, so "1.5" and
    // "Tides!Moons?" stay whole. With a limit of 12, "Tides and mo" falls back to the last full
    // word; a single long word is cut hard, "Gezei" at 5. The ellipsis comes on top of the limit.
    const struct {
        QString text;
        qsizetype limit;
        QString expected;
    } cases[] = {
        {"", 180, ""},
        {"  \n ", 180, ""},
        {"  Know the tide. Plan the day.\n", 180, "Know the tide."},
        {"Tides!Moons? Yes", 180, "Tides!Moons?"},
        {"Version 1.5 is out", 180, "Version 1.5 is out"},
        {"First line\nSecond line.", 180, "First line"},
        {"First line\u2028Second line.", 180, "First line"},
        {"First line\u2029Second line.", 180, "First line"},
        {"First line\u0085Second line.", 180, "First line"},
        {"First line\fSecond line.", 180, "First line"},
        {"Why not?", 180, "Why not?"},
        {"Tides and moons for sailors", 12, "Tides and…"},
        {"Gezeitenkalender", 5, "Gezei…"},
        // A character of several code points counts once and is never split.
        {"e\u0301e\u0301e\u0301 x", 3, "e\u0301e\u0301e\u0301…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstSentence(c.text, c.limit), c.expected) << c.text.toStdString();
    }
}

} // namespace
} // namespace vantora
