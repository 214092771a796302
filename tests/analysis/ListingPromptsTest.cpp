/*
 * Checks the word rules that turn a listing, its keyword field or a set of seeds into short,
 * ordered lists of search prompts. Each test calls one plain function with a cap and compares the
 * whole list, so order, folding of repeats and the cutoff are all fixed here. The listing dreamo
 * is shared between the tests as a constant.
 */
#include <gtest/gtest.h>

#include "analysis/ListingPrompts.h"
#include "model/Listing.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

// The one-liner stays empty unless given, so only the main-search cases that pass one get word
// pairs from it.
Listing listing(const char* name, const char* subtitle, const char* oneLiner = "") {
    Listing result;
    result.name = q(name);
    result.subtitle = q(subtitle);
    result.oneLiner = q(oneLiner);
    return result;
}

// The title words come from after the colon, sleep and meditation; the name before it yields none.
const Listing dreamo = listing("Dreamo: Sleep & Meditation", "Relax, Focus and Breathe");

TEST(ListingPromptsTest, ListingPromptsPairNewSubtitleWordsWithTitleWords) {
    struct Case {
        const char* what;
        Listing listing;
        qsizetype cap;
        QStringList expected;
    };
    // Pairs run through the title words for one subtitle word before moving to the next. Six
    // subtitle words with three title words would make 18 pairs, so a cap of 12 keeps exactly the
    // first four words. Title words under four letters, as in "Nap Now", give no pairs at all.
    const Case cases[] = {
        {"every subtitle word with every title word", dreamo, 12,
         words({"relax sleep", "relax meditation", "focus sleep", "focus meditation",
                "breathe sleep", "breathe meditation"})},
        {"words the name holds, in any number, and repeats give nothing",
         listing("Sound: Calm Timer", "Sounds, Rain and rains"), 12,
         words({"rain calm", "rain timer"})},
        {"no usable subtitle words", listing("Dreamo: Sleep", "An app for you"), 12, {}},
        {"no title words of four letters", listing("Zen: Nap Now", "Relax"), 12, {}},
        {"the cap keeps the first subtitle words whole",
         listing("X: Alpha Bravo Delta", "Echo Foxtrot Golf Hotel India Juliet"), 12,
         words({"echo alpha", "echo bravo", "echo delta", "foxtrot alpha", "foxtrot bravo",
                "foxtrot delta", "golf alpha", "golf bravo", "golf delta", "hotel alpha",
                "hotel bravo", "hotel delta"})},
        {"a cap of 0", dreamo, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(promptsFromListing(c.listing, c.cap), c.expected) << c.what;
    }
}

TEST(ListingPromptsTest, KeywordFieldPromptsUseWordsNeitherNameNorSubtitleHold) {
    EXPECT_EQ(promptsFromKeywordField("sleep,dreamo,rain,zen,ai", dreamo, 30),
              words({"rain sleep", "rain meditation", "zen sleep", "zen meditation"}));
    // The first form of a word wins, so "rains" stays and "rain" is dropped as its repeat. "focus"
    // is in the subtitle, and the cap of 3 cuts off the second pair of "calm".
    EXPECT_EQ(promptsFromKeywordField("free,rains,rain,focus,Calm", dreamo, 3),
              words({"rains sleep", "rains meditation", "calm sleep"}));
    EXPECT_TRUE(promptsFromKeywordField("rain", dreamo, 0).isEmpty());
}

TEST(ListingPromptsTest, MainSearchesComeFromTheListingWithoutRepeats) {
    // These six count as one prompt once case and spacing are folded, yet each still adds to the
    // length that limits the one-liner pairs.
    const QStringList sixRepeats = words({"a b", "A  B", "a b ", "A B", "a\tb", "a b"});
    struct Case {
        const char* what;
        Listing listing;
        QStringList confirmed;
        qsizetype cap;
        QStringList expected;
    };
    // Confirmed prompts come before one-liner pairs. With a cap of 5 the pairs stop at 9 entries:
    // six repeats and three pairs. Folding the repeats then leaves four prompts.
    const Case cases[] = {
        {"tagline, subtitle and title words",
         dreamo,
         {},
         12,
         words({"sleep & meditation", "relax, focus and breathe", "sleep", "meditation"})},
        {"a tagline equal to the subtitle stands once; title words lose their plural",
         listing("Dreamo - Sleep Sounds", "Sleep  Sounds"), words({" Sound Sleep\t"}), 12,
         words({"sleep sounds", "sleep", "sound", "sound sleep"})},
        {"no subtitle or one-liner: tagline, title words and confirmed prompts",
         listing("Dreamo: Sleep & Meditation", ""), words({"Focus Sleep"}), 12,
         words({"sleep & meditation", "sleep", "meditation", "focus sleep"})},
        {"one-liner pairs stop once the list holds cap + 4 entries",
         listing("Nap", "", "Gentle rain helps tired minds drift into deep sleep"), sixRepeats, 5,
         words({"a b", "gentle rain", "rain helps", "helps tired"})},
        {"two one-liner words give their pair however long the list",
         listing("Nap", "", "Gentle rain"), sixRepeats + sixRepeats, 2,
         words({"a b", "gentle rain"})},
        {"the cap", dreamo, {}, 2, words({"sleep & meditation", "relax, focus and breathe"})},
        {"a cap of 0", dreamo, {}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickMainSearches(c.listing, c.confirmed, c.cap), c.expected) << c.what;
    }
}

TEST(ListingPromptsTest, SeedPromptsAddTheFirstWordOfEachSeed) {
    struct Case {
        QStringList seeds;
        qsizetype cap;
        QStringList expected;
    };
    // A first word of three letters, "the" or "zen", adds nothing, while "calm" does. Repeats are
    // found without regard to accents or case, so "cafe music" and "Cafe" vanish behind the
    // accented forms that came first.
    const Case cases[] = {
        {words({"white noise", "noise machine"}), 12,
         words({"white noise", "white", "noise machine", "noise"})},
        {words({"rain"}), 12, words({"rain"})},
        {words({"the sound", "zen garden", "calm app"}), 12,
         words({"the sound", "zen garden", "calm app", "calm"})},
        {words({"caf\u00e9 music", "cafe music", "Cafe"}), 12,
         words({"caf\u00e9 music", "caf\u00e9"})},
        {words({"white noise", "noise machine"}), 3,
         words({"white noise", "white", "noise machine"})},
        {words({"white noise"}), 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(promptsFromSeeds(c.seeds, c.cap), c.expected) << c.seeds.join('|').toStdString();
    }
}

} // namespace
} // namespace vantora
