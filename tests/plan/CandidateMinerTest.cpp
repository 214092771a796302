/*
 * Tests how keyword candidates are mined from competitor names, their descriptions and search
 * suggestions, and the word helpers around it. The main test runs a table of small inputs through
 * the miner and compares text, score and origins in ranked order. The later tests cover which
 * words count as common, which words look like made-up brands and how origins turn into source
 * letters. Common words matter to the miner too: they lift the brand block from a word and expose
 * invented variants of it.
 */
#include <gtest/gtest.h>

#include "plan/CandidateMiner.h"
#include "model/CompetitorApp.h"
#include "model/Listing.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

CompetitorApp app(const char* id, const char* name, const char* seller,
                  const char* description = "") {
    return CompetitorApp(q(id), q(name), q(seller), {}, q(description), 0, 0, 999, std::nullopt);
}

Listing listing(const char* name, const char* seller) {
    Listing result;
    result.name = q(name);
    result.seller = q(seller);
    return result;
}

// Holds the three parts of a mined candidate that the table checks, in a form that can be written
// as a brace list.
struct Mined {
    QString text;
    double score;
    QStringList origins;
};

// GoogleTest finds this operator through the namespace of Mined, so a failure prints text, score
// and origins instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Mined& mined) {
    return out << mined.text.toStdString() << " " << mined.score << " ["
               << mined.origins.join(", ").toStdString() << "]";
}

struct MinerCase {
    const char* what;
    Listing listing;
    QList<CompetitorApp> competitors;
    QList<PromptSuggestions> suggestions;
    QSet<QString> common;
    qsizetype maxCandidates;
    QList<Mined> expected;
};

TEST(CandidateMinerTest, MinesNamesDescriptionsAndSuggestions) {
    // The words before the colon, "sleepy" and "owl", act as the app's own brand, so "owl sounds"
    // and "sleepy rain" are rejected below. "Rain sounds" follows the colon and stays usable.
    const Listing own = listing("Sleepy Owl: Rain Sounds", "Owl Co");
    // Weights add up per phrase. In a name, a tagline gives 3 and a name without one 1.5; a
    // description gives 1, or 1.5 if it repeats the phrase; a suggestion gives 5, or 4 beyond
    // three words. Descriptions add ln(1 + their number): two plain ones make 2 + ln 3 = 3.099,
    // one repeating and one plain 2.5 + ln 3 = 3.599, and a tagline with one description 3 + 1 +
    // ln 2 = 4.693.
    const MinerCase cases[] = {
        {"the tagline of a name weighs 3, its head gives nothing but the label",
         own,
         {app("1", "Brand - Sleep Sounds", "Acme")},
         {},
         {},
         10,
         {{"sleep", 3.0, words({"title:Brand"})},
          {"sounds", 3.0, words({"title:Brand"})},
          {"sleep sounds", 3.0, words({"title:Brand"})}}},
        {"a name without tagline weighs 1.5 and gives only words its seller does not own",
         own,
         {app("1", "White Noise", "Alpha Tech"), app("2", "Noise Box", "Beta Corp"),
          app("3", "Lull Timer", "Gamma")},
         {},
         {"noise"},
         10,
         {{"noise", 3.0, words({"title:White Noise", "title:Noise Box"})}}},
        {"a colon ends the label even where the title splits elsewhere",
         own,
         {app("1", "Calm - Sleep: Guide", "Acme")},
         {},
         {},
         1,
         {{"guide", 3.0, words({"title:Calm - Sleep"})}}},
        {"leading colons do not make an empty label",
         own,
         {app("1", "::Lumo: Sleep", "Acme")},
         {},
         {},
         10,
         {{"sleep", 3.0, words({"title:Lumo"})}}},
        {"two descriptions back a phrase, each once, with a bonus of ln 3",
         own,
         {app("1", "Alpha", "Acme", "Ocean waves"), app("2", "Beta", "Bolt", "Ocean waves")},
         {},
         {},
         10,
         {{"ocean", 3.099, words({"desc:Alpha", "desc:Beta"})},
          {"waves", 3.099, words({"desc:Alpha", "desc:Beta"})},
          {"ocean waves", 3.099, words({"desc:Alpha", "desc:Beta"})}}},
        {"a repeat within a description weighs 1.5 once; short single words need a strong origin",
         own,
         {app("1", "Alpha", "Acme", "Rain sounds. Rain sounds."),
          app("2", "Beta", "Bolt", "Rain sounds.")},
         {},
         {},
         10,
         {{"sounds", 3.599, words({"desc:Alpha", "desc:Beta"})},
          {"rain sounds", 3.599, words({"desc:Alpha", "desc:Beta"})}}},
        {"one description is not enough, unless the name holds the phrase too",
         own,
         {app("1", "Alpha - Ocean Waves", "Acme", "Ocean waves. Deep calm")},
         {},
         {},
         10,
         {{"ocean", 4.693, words({"title:Alpha", "desc:Alpha"})},
          {"waves", 4.693, words({"title:Alpha", "desc:Alpha"})},
          {"ocean waves", 4.693, words({"title:Alpha", "desc:Alpha"})}}},
        {"suggestions of up to three words weigh 5, longer ones 4, once per prompt",
         own,
         {},
         {{"rain", words({"rain sounds for sleep", "rain sounds", "calm"})},
          {"empty", {}},
          {"sleep", words({"rain sounds"})}},
         {},
         10,
         {{"rain sounds", 10.0, words({"hint:rain", "hint:sleep"})},
          {"calm", 5.0, words({"hint:rain"})},
          {"rain sounds for sleep", 4.0, words({"hint:rain"})}}},
        {"connectors, made-up variants and brand words keep suggestions out",
         own,
         {app("1", "Calmly - Sleep", "Zen Corp")},
         {{"p", words({"calm - sleep", "calm: sleep", "rain & thunder", "rain + sleep",
                       "rain \u2022 sleep", "rain \u00b7 sleep", "rain | sleep", "sounds by nature",
                       "By the sea", "rain.com", "sleep.app", "sleepzo", "calmly sleep",
                       "owl sounds", "sleepy rain", "123", "baby sleep", "sleeper"})}},
         {"sleep"},
         10,
         {{"sleeper", 5.0, words({"hint:p"})},
          {"baby sleep", 5.0, words({"hint:p"})},
          {"sleep", 3.0, words({"title:Calmly"})}}},
        {"a word of the live keyword field does not count as the app's own brand",
         own,
         {},
         {{"p", words({"sleepy rain"})}},
         {"sleepy"},
         10,
         {{"sleepy rain", 5.0, words({"hint:p"})}}},
        {"one key for forms that differ in accents and spacing; the first form is shown",
         own,
         {},
         {{"p", words({"Caf\u00e9 Music", "cafe  music"})}},
         {},
         10,
         {{"Caf\u00e9 Music", 10.0, words({"hint:p"})}}},
        {"equal scores: shorter first, then alphabetical; the maximum cuts",
         own,
         {},
         {{"p", words({"deep focus", "rain", "focus", "calm"})}},
         {},
         3,
         {{"calm", 5.0, words({"hint:p"})},
          {"rain", 5.0, words({"hint:p"})},
          {"focus", 5.0, words({"hint:p"})}}},
        {"nothing to mine", own, {}, {}, {}, 10, {}},
        {"a maximum of 0", own, {}, {{"p", words({"calm"})}}, {}, 0, {}},
    };
    for (const MinerCase& c : cases) {
        // The trace names the failing case, since all of them share the same assertions.
        SCOPED_TRACE(c.what);
        const QList<MinedCandidate> mined =
            mineCandidates(c.listing, c.competitors, c.suggestions, c.common, c.maxCandidates, 2);
        QList<Mined> actual;
        for (const MinedCandidate& m : mined) {
            actual.append({m.text, m.score, m.origins});
        }
        // This has to be an ASSERT: the loop below indexes the expected list by the actual size.
        // It ends the whole test, so cases after a failing one do not run.
        ASSERT_EQ(actual.size(), c.expected.size()) << ::testing::PrintToString(actual);
        for (qsizetype i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].text, c.expected[i].text) << i;
            // The comparison tolerates only a few units in the last place, so a score has to come
            // back rounded to three decimals: 3.0986 would not match 3.099.
            EXPECT_DOUBLE_EQ(actual[i].score, c.expected[i].score) << actual[i];
            EXPECT_EQ(actual[i].origins, c.expected[i].origins) << actual[i];
        }
    }
}

TEST(CandidateMinerTest, CommonWordsAreNameWordsOfTwoSellersAndTheKeywordField) {
    // A name word counts once two different sellers use it. "Rain" appears twice but both sellers
    // fold to "acme", so it stays out; "sleep" comes from two apps without a seller, told apart by
    // their ids 3 and 4.
    const QList<CompetitorApp> apps = {
        app("1", "Rain Sounds", "Acm\u00e9"),
        app("2", "Rain Timer", "acme"), // the same seller, folded
        app("3", "Sleep Sound", ""),    // no seller: the app id stands for it
        app("4", "Sleep & Relax", ""),
        app("5", "The Cat of Sounds", "X"), // stop words never count
    };
    const QSet<QString> common = commonNameWords(apps, "zen,ai,Caf\u00e9s");
    // Words are stored folded and in the singular: "Sounds" and "Sound" meet as "sound", and
    // "Cafés" becomes "cafe". Words of the keyword field need no second seller, and "ai" shows
    // that two letters are enough there.
    EXPECT_EQ(common, (QSet<QString>{"sound", "sleep", "zen", "ai", "cafe"}));
}

TEST(CandidateMinerTest, CommonWordsLeaveTheBrandAndReadMadeUpVariants) {
    // Matching uses the folded singular, so "sounds" and "café" are dropped, while a word that
    // stays keeps its own spelling, as "Owl" does.
    EXPECT_EQ(withoutCommonWords({"sounds", "Owl", "caf\u00e9"}, {"sound", "cafe"}),
              (QSet<QString>{"Owl"}));

    struct Case {
        const char* text;
        bool brandLike;
    };
    // A single word is brand-like when it extends a common word by something other than an
    // ordinary ending: "sleepzo" is, "sleepy", "sleeper" and "sleeping" are not. Accents are
    // folded first, so "Sléepx" counts as built on "sleep". Five letters of common word are
    // enough, the four of "calm" are not, and text of two words is not treated as a variant.
    const Case cases[] = {
        {"sleepy", false}, {"sleeper", false}, {"sleeping", false},   {"sleep", false},
        {"sleeps", false}, {"sleepzo", true},  {"Sl\u00e9epx", true}, {"sleepzo app", false},
        {"calmzo", false}, // too short a common word to grow brands from
    };
    const QSet<QString> common = {"sleep", "calm"};
    for (const Case& c : cases) {
        EXPECT_EQ(isBrandLikeVariant(q(c.text), common), c.brandLike) << c.text;
    }
}

TEST(CandidateMinerTest, SourceLettersFollowTheOrigins) {
    struct Case {
        QStringList origins;
        const char* letters;
    };
    // The letters come in the fixed order T, D, A for title, desc and hint, whatever the order of
    // the origins, and a repeated origin adds its letter once. An origin with another prefix, such
    // as "user", adds none.
    const Case cases[] = {
        {words({"hint:rain", "desc:Alpha", "title:Beta", "desc:Gamma"}), "T,D,A"},
        {words({"hint:rain"}), "A"},
        {words({"desc:Alpha", "hint:x"}), "D,A"},
        {words({"user"}), ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sourceLetters(c.origins), q(c.letters)) << c.origins.join(' ').toStdString();
    }
}

} // namespace
} // namespace vantora
