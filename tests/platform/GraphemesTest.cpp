#include <gtest/gtest.h>

#include "platform/Graphemes.h"

namespace vantora {
namespace {

struct CountCase {
    const char16_t* text;
    qsizetype count;
};

// Expected counts were checked against Perl's \X, an implementation of its own; where a virama
// links two consonants of Devanagari, Bengali, Telugu or Malayalam into one conjunct, the
// current rules (GB9c) make that one character where Perl's older rules made two.
constexpr CountCase kCases[] = {
    // Words from the India storefront's locales.
    {u"फोटो", 2},                 // hi: vowel signs join their consonant
    {u"संपादक", 4},               // hi: anusvara joins too
    {u"फोटो 📸", 4},              // an emoji after an Indic letter stays whole
    {u"हिन्दी", 2},                // hi: न्दी is one conjunct
    {u"मराठी", 3},                // mr
    {u"புகைப்படம்", 6},            // ta: the Tamil virama never joins a conjunct
    {u"புகைப்பட எடிட்டர்", 11},
    {u"ಕನ್ನಡ", 4},                // kn: neither does the Kannada one
    {u"ಫೋಟೋ", 2},
    {u"తెలుగు", 3},               // te
    {u"చిత్రం", 2},
    {u"বাংলা", 2},                // bn: AA is an extending mark
    {u"ক্যামেরা", 3},
    {u"മലയാളം", 4},               // ml
    {u"ഫോട്ടോ", 2},
    {u"ગુજરાતી", 4},              // gu
    {u"ਪੰਜਾਬੀ", 3},               // pa
    {u"ଓଡ଼ିଆ", 3},                 // or: nukta and vowel sign join
    // Emoji sequences.
    {u"🇮🇳", 1},                  // a flag is two regional indicators
    {u"🇮🇳🇺🇸", 2},
    {u"🇮🇳🇺", 2},                 // a lone third indicator stands alone
    {u"👍🏽", 1},                  // skin tone
    {u"✍🏽x", 2},
    {u"👨\u200D👩\u200D👧\u200D👦", 1}, // family joined by zero-width joiners
    {u"1\uFE0F\u20E3", 1},         // keycap
    // Combining marks, whatever the script of the letter before them.
    {u"e\u0301", 1},
    {u"a\u0300\u0301b", 2},
    {u"फ\u0308", 1},
    {u"ж\u0301", 1},
    {u"\u0301", 1},                // a mark alone is still a character
    // Hangul syllables, precomposed and as conjoining jamo.
    {u"한국어", 3},
    {u"\u1112\u1161\u11AB", 1},
    // Plain text and line breaks.
    {u"", 0},
    {u"abc", 3},
    {u"a\r\nb", 3},
    {u"a\rb", 3},
};

TEST(GraphemesTest, CountsExtendedGraphemeClustersInEveryScript) {
    for (const CountCase& test : kCases) {
        const QString text = QString::fromUtf16(test.text);
        const qsizetype expected = test.count;
        EXPECT_EQ(Graphemes::count(text), expected) << text.toStdString();
        const QList<qsizetype> ends = Graphemes::ends(text);
        EXPECT_EQ(ends.size(), expected) << text.toStdString();
        if (!ends.isEmpty()) {
            EXPECT_EQ(ends.last(), text.size()) << text.toStdString();
        }
    }
}

TEST(GraphemesTest, EndsAreTheOnlyBoundaries) {
    for (const CountCase& test : kCases) {
        const QString text = QString::fromUtf16(test.text);
        const QList<qsizetype> ends = Graphemes::ends(text);
        for (qsizetype position = 0; position <= text.size(); ++position) {
            const bool isEnd = position == 0 || ends.contains(position);
            EXPECT_EQ(Graphemes::isBoundary(text, position), isEnd)
                << text.toStdString() << " at " << position;
        }
        // No character ever splits a surrogate pair.
        for (const qsizetype end : ends) {
            EXPECT_FALSE(end < text.size() && text[end].isLowSurrogate()) << text.toStdString();
        }
    }
}

} // namespace
} // namespace vantora
