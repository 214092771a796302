/*
 * Checks the text helpers that count and cut by visible character, fold case and marks, compose,
 * clean up whitespace and order by code point. Nearly every test runs a table of inputs through
 * one helper and prints the input on a failure, so a new case is usually a new row. The tests
 * share no state. Results are compared with QString equality, which looks at UTF-16 units and does
 * not normalise, so composed and decomposed spellings in the literals are not interchangeable.
 */
#include <gtest/gtest.h>

#include "platform/TextForms.h"

namespace vantora {
namespace {

using namespace TextForms;

struct TextCase {
    QString input;
    QString expected;
};

TEST(TextFormsTest, CountsExtendedGraphemeClusters) {
    const std::pair<QString, qsizetype> cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("e\u0301"), 1}, // e with a combining acute
        {QStringLiteral("🇩🇪"), 1},      // flag: two regional indicators
        {QStringLiteral("🇩🇪🇫🇷"), 2},
        {QStringLiteral("👍🏽"), 1},           // emoji with a skin-tone modifier
        {QStringLiteral("👨‍👩‍👧"), 1}, // family joined by zero-width joiners
        {QStringLiteral("\r\n"), 1},
        {QStringLiteral("Ca\u0301fe\u0301 😀"), 6},
        {QStringLiteral("புகைப்பட எடிட்டர்"), 11}, // Indic syllables, the emoji after them
        {QStringLiteral("ಕನ್ನಡ"), 4},
        {QStringLiteral("फोटो 📸"), 4},
        {QStringLiteral("फ\u0308"), 1}, // a mark after a letter of another script
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(graphemeCount(text), count) << text.toStdString();
    }
}

// The count is in clusters, not units: 3 clusters of the Tamil word are 6 UTF-16 units, since two
// vowel signs and a virama stay with their letters. A count past the end gives the whole text, and
// zero gives an empty one.
TEST(TextFormsTest, FirstGraphemesNeverSplitACharacter) {
    const std::tuple<QString, qsizetype, QString> cases[] = {
        {QStringLiteral("abc"), 2, QStringLiteral("ab")},
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 9, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("ééx"), 2, QStringLiteral("éé")},
        {QStringLiteral("👨‍👩‍👧👍🏽z"), 2,
         QStringLiteral("👨‍👩‍👧👍🏽")},
        {QString(), 3, QString()},
        {QStringLiteral("Ca\u0301fe\u0301"), 2, QStringLiteral("Ca\u0301")},
        {QStringLiteral("🇩🇪🇫🇷x"), 1, QStringLiteral("🇩🇪")},
        {QStringLiteral("புகைப்படம்"), 3, QStringLiteral("புகைப்")},
        {QStringLiteral("फोटो 📸"), 3, QStringLiteral("फोटो ")},
        {QStringLiteral("फ̈x"), 1, QStringLiteral("फ̈")},
    };
    for (const auto& [text, count, expected] : cases) {
        EXPECT_EQ(firstGraphemes(text, count), expected) << text.toStdString() << " " << count;
    }
}

// The results follow canonical decomposition: Ç splits into C and a cedilla, the cedilla goes, and
// C becomes c. A letter that has no such split keeps its form.
TEST(TextFormsTest, FoldRemovesNonSpacingMarksAndLowerCases) {
    const TextCase cases[] = {
        {QStringLiteral("GRÁTIS"), QStringLiteral("gratis")},
        {QStringLiteral("Ca\u0301fe\u0301"), QStringLiteral("cafe")},
        {QStringLiteral("Ça Ñ Å ü"), QStringLiteral("ca n a u")},
        {QStringLiteral("ø"), QStringLiteral("ø")},   // no decomposition
        {QStringLiteral("कि"), QStringLiteral("कि")}, // spacing mark (Mc) stays
        {QStringLiteral("ﬁ"), QStringLiteral("ﬁ")},   // compatibility forms stay
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(fold(c.input), c.expected) << c.input.toStdString();
    }
    // Stripping alone leaves case as it was, unlike fold: É becomes E, not e.
    EXPECT_EQ(stripDiacritics(QStringLiteral("Écrã")), QStringLiteral("Ecra"));
}

TEST(TextFormsTest, NfcComposes) {
    // The expected literal must hold the single code point U+00E9. An editor that saved it as two
    // code points would make this fail, although it looks the same on screen.
    EXPECT_EQ(nfc(QStringLiteral("e\u0301")), QStringLiteral("é"));
    EXPECT_EQ(nfc(QStringLiteral("é")), QStringLiteral("é"));
}

// Unicode spaces and line separators count as whitespace too: the no-break space and em space
// between a and b become one plain space. Text that is all whitespace ends up empty, not as a
// single space.
TEST(TextFormsTest, CollapseWhitespaceJoinsRunsWithOneSpaceAndTrims) {
    const TextCase cases[] = {
        {QStringLiteral("  Photo \t\n  Editor  "), QStringLiteral("Photo Editor")},
        {QStringLiteral("a\u00A0\u2003b\u2028c\u0085d"), QStringLiteral("a b c d")},
        {QStringLiteral("a\u200Bb"), QStringLiteral("a\u200Bb")}, // zero-width space is no space
        {QStringLiteral(" \t\n "), QString()},
        {QString(), QString()},
        {QStringLiteral("😀  😀"), QStringLiteral("😀 😀")},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(collapseWhitespace(c.input), c.expected) << c.input.toStdString();
    }
}

TEST(TextFormsTest, TrimsDistinguishLineBreaks) {
    // Newlines stand at both outer ends, so the trim for spaces and tabs stops at once and leaves
    // even the blanks behind them.
    const QString text = QStringLiteral("\n \t\u3000a b\u00A0\t \n");
    EXPECT_EQ(trimSpacesAndTabs(text), text);
    EXPECT_EQ(trimSpacesAndTabs(QStringLiteral(" \t\u3000a b\u00A0")), QStringLiteral("a b"));
    // The line separator U+2028 counts as a line break, not as a space, so this trim keeps it.
    EXPECT_EQ(trimSpacesAndTabs(QStringLiteral("\u2028a")), QStringLiteral("\u2028a"));
    EXPECT_EQ(trimWhitespaceAndNewlines(text), QStringLiteral("a b"));
    EXPECT_EQ(trimWhitespaceAndNewlines(QStringLiteral("\r\u2029\u0085😀\v")), QStringLiteral("😀"));
    EXPECT_EQ(trimWhitespaceAndNewlines(QStringLiteral(" \n ")), QString());
    EXPECT_EQ(trimSpacesAndTabs(QString()), QString());
}

// The order differs from a comparison by UTF-16 unit where surrogates meet U+E000 to U+FFFF. 😀 is
// stored as D83D DE00, so by unit it would sort before U+FFFF, but its code point 1F600 is higher.
// No language rules apply: "Türkiye" follows "Turks" because ü is 00FC and u is 0075.
TEST(TextFormsTest, ComparesByCodePointNotUtf16Unit) {
    struct Case {
        QString a;
        QString b;
        int sign;
    };
    const Case cases[] = {
        {QStringLiteral("a"), QStringLiteral("b"), -1},
        {QStringLiteral("Z"), QStringLiteral("a"), -1},
        {QString(), QStringLiteral("a"), -1},
        {QStringLiteral("ab"), QStringLiteral("a"), 1},
        {QStringLiteral("é"), QStringLiteral("é"), 0},
        {QString(QChar(0xFFFF)), QStringLiteral("😀"), -1},
        {QString(QChar(0xE000)), QStringLiteral("𐀀"), -1},
        {QStringLiteral("𐀀"), QStringLiteral("𐀁"), -1},
        {QStringLiteral("x😀"), QStringLiteral("x\uFF21"), 1},
        {QStringLiteral("Türkiye"), QStringLiteral("Turks and Caicos Islands"), 1},
    };
    for (const Case& c : cases) {
        const int result = compareCodePoints(c.a, c.b);
        // Reduces the result to -1, 0 or 1, so the test relies on its sign and not on its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << c.a.toStdString() << " / " << c.b.toStdString();
        // Swapping the arguments must flip the sign, which sorting with this function depends on.
        const int reverse = compareCodePoints(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

} // namespace
} // namespace vantora
