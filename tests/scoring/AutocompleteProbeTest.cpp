/*
 * Checks the probe that measures how readily a search is suggested while it is being typed. The
 * probe asks for suggestions on the search without its last character and, if the search is listed
 * there, halves its way down to the shortest prefix that still lists it. A search of several words
 * also asks for its first word, with and without a space after it. The fake server must have its
 * suggestions before a probe runs, and the prefixes it was asked for show the exact calls.
 * Positions count from zero, and an absent position means the search was not listed.
 */
#include <gtest/gtest.h>

#include "support/SuggestionService.h"
#include "appstore/AppStoreError.h"
#include "model/DiskCache.h"
#include "platform/TextForms.h"
#include "scoring/AutocompleteProbe.h"
#include "support/AppStoreTestSupport.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::askedPrefixes;
using test::q;
using test::words;

const QString kDay = QStringLiteral("2026-03-01");

class AutocompleteProbeTest : public test::AppStoreClientTest {
protected:
    PopularitySignals probe(const QString& search, CancellationToken token = {}) {
        return runVirtual(probeAutocomplete(search, kDay, client.get(), "us", token));
    }
};

TEST_F(AutocompleteProbeTest, SearchesShorterThanTwoCharactersAskNothing) {
    test::serveSuggestions(server, {});
    // Length is judged after spaces are collapsed, so " \t a \n" counts as one character. The
    // evidence then carries just the term and the day.
    for (const char* search : {"", "   ", "a", " \t a \n", "é"}) {
        SCOPED_TRACE(search);
        PopularitySignals expected;
        expected.term = TextForms::collapseWhitespace(q(search));
        expected.date = kDay;
        EXPECT_EQ(probe(q(search)), expected);
    }
    EXPECT_TRUE(askedPrefixes(server).isEmpty());
}

TEST_F(AutocompleteProbeTest, TwoCharactersNeedOnlyTheOneShortPrefix) {
    // The only shorter prefix is "a", so one answer serves as both the full and the shortest
    // prefix. "AB" matches at index 3 regardless of case, which gives posMin and posFull the same
    // value.
    test::serveSuggestions(server, {{"a", words({"amazon", "app", "apple", "AB", "abc"})}});
    const PopularitySignals evidence = probe("ab");
    EXPECT_EQ(askedPrefixes(server), words({"a"}));
    EXPECT_EQ(evidence.minPrefix, 1);
    EXPECT_EQ(evidence.posMin, 3);
    EXPECT_EQ(evidence.posFull, 3);
    EXPECT_EQ(evidence.nFull, 5);
    EXPECT_FALSE(evidence.posWord);
    EXPECT_FALSE(evidence.posWordSpace);
}

TEST_F(AutocompleteProbeTest, ReusesSuggestionAnswersForTwoWeeks) {
    test::serveSuggestions(server, {{"x", words({"xy"})}, {"z", words({"zy"})}});
    for (const char* prefix : {"x", "z"}) {
        cache->write(R"(["cached"])", "hints",
                     QStringLiteral("us-") + cacheFileKey({"us", prefix}));
    }
    // Ages are in seconds, 86400 to a day, so the answers lie a day on either side of the two-week
    // limit.
    ageFile("hints", QStringLiteral("us-") + cacheFileKey({"us", "x"}), 13 * 86400.0);
    ageFile("hints", QStringLiteral("us-") + cacheFileKey({"us", "z"}), 15 * 86400.0);
    // The cached list has one entry, which is not "xy", hence a count of 1 and no position. For
    // "zy" the cached answer is too old, so the server is asked and its list puts the search at 0.
    EXPECT_EQ(probe("xy").nFull, 1);
    EXPECT_FALSE(probe("xy").posFull);
    EXPECT_EQ(probe("zy").posFull, 0);
    EXPECT_EQ(askedPrefixes(server), words({"z"}));
}

TEST_F(AutocompleteProbeTest, HalvesTowardsTheShortestSuggestingPrefix) {
    test::serveSuggestions(server, {
                                       {"photo edito", words({"photo editing", "photo  Éditor"})},
                                       {"photo", words({"photos", "photo booth", "Photo Editor"})},
                                       {"photo ", words({"photo editor", "photo booth"})},
                                       {"pho", words({"phone", "photos"})},
                                       {"phot", words({"photos", "photo booth"})},
                                   });
    // The halving runs between lengths 1 and 11. Length 6 lists the search, 3 does not, 5 does and
    // 4 does not, so the shortest prefix is 5.
    const PopularitySignals evidence = probe("  photo   editor ");
    // The second asks for "photo " and "photo" come from the two-week suggestion cache.
    EXPECT_EQ(askedPrefixes(server), words({"photo edito", "photo", "photo ", "pho", "phot"}));
    PopularitySignals expected;
    expected.term = "photo editor";
    expected.minPrefix = 5;
    // Comes from the list for "photo", where "Photo Editor" is third. That list also answers the
    // first word, so posWord is the same.
    expected.posMin = 2;
    expected.posFull = 1;
    expected.nFull = 2;
    expected.posWord = 2;
    expected.posWordSpace = 0;
    expected.date = kDay;
    EXPECT_EQ(evidence, expected);
}

TEST_F(AutocompleteProbeTest, OneWordSearchesMakeNoWordCalls) {
    test::serveSuggestions(server, {{"Weathe", words({"weather"})},
                                    {"Wea", words({"weather"})},
                                    {"We", words({"web"})},
                                    {"W", words({"whatsapp"})}});
    const PopularitySignals evidence = probe("Weather");
    // From length 6 the search goes to 3, which lists it, and then to 2, which does not. That
    // settles on 3, so "W" is not asked.
    EXPECT_EQ(askedPrefixes(server), words({"Weathe", "Wea", "We"}));
    EXPECT_EQ(evidence.minPrefix, 3);
    EXPECT_EQ(evidence.posMin, 0);
    EXPECT_FALSE(evidence.posWord);
    EXPECT_FALSE(evidence.posWordSpace);
}

TEST_F(AutocompleteProbeTest, ASearchNotSuggestedBeforeItsEndKeepsOnlyListFacts) {
    test::serveSuggestions(server, {{"cat gam", words({"cat games", "cat gambit"})},
                                    {"cat", words({"cat", "cat game"})}});
    const PopularitySignals evidence = probe("cat game");
    // "cat gam" does not list the search, so no halving follows and the shortest prefix stays
    // unset, even though "cat" lists it at index 1. The calls for the first word are made all the
    // same.
    EXPECT_EQ(askedPrefixes(server), words({"cat gam", "cat", "cat "}));
    EXPECT_FALSE(evidence.posFull);
    EXPECT_FALSE(evidence.minPrefix);
    EXPECT_FALSE(evidence.posMin);
    EXPECT_EQ(evidence.nFull, 2);
    EXPECT_EQ(evidence.posWord, 1);
    EXPECT_FALSE(evidence.posWordSpace);
}

TEST_F(AutocompleteProbeTest, AFailedCallEndsTheProbeWithItsError) {
    // The last argument names the prefixes that the server fails on, here the first word with its
    // space.
    test::serveSuggestions(server, {{"photo edito", words({"photo editor"})}}, {"photo "});
    try {
        probe("photo editor");
        FAIL();
    } catch (const AppStoreError& error) {
        EXPECT_EQ(error.kind(), AppStoreError::Kind::Http);
    }
    // Nothing is asked after the failed call: the halving that would go on to "pho" does not
    // start, and no partial evidence is returned.
    EXPECT_EQ(askedPrefixes(server), words({"photo edito", "photo", "photo "}));
}

TEST_F(AutocompleteProbeTest, ACancelledTokenStopsBeforeTheNextCall) {
    test::serveSuggestions(server, {});
    CancellationToken token;
    token.cancel();
    // The token is already cancelled when the probe starts, so it throws before its first request.
    EXPECT_THROW(probe("photo editor", token), CancelledError);
    EXPECT_TRUE(askedPrefixes(server).isEmpty());
    // Too short to ask anything, so nothing to cancel either.
    EXPECT_EQ(probe("a", token).term, "a");
}

TEST(SuggestionIndexTest, MatchesTheFirstSuggestionThatReadsAsTheSearch) {
    // Case, accents and runs of spaces are ignored, so index 3 matches before the exact spelling
    // at index 4. "Photo Editors" differs by a letter and does not match, and a blank search
    // matches nothing, not even the blank entries.
    const QStringList list = words({"", "  ", "Photo Editors", "PHOTO  ÉDITOR", "photo editor"});
    EXPECT_EQ(suggestionIndex(list, "photo editor"), 3);
    EXPECT_EQ(suggestionIndex(list, "photo"), std::nullopt);
    EXPECT_EQ(suggestionIndex(list, " "), std::nullopt);
    EXPECT_EQ(suggestionIndex({}, "photo"), std::nullopt);
}

} // namespace
} // namespace vantora
