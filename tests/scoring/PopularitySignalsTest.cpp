/*
 * Fixes the popularity estimate to worked numbers, the rule for when an app's name starts with the
 * search, and the JSON form of the signals. signalsOf and topWith build the least evidence a case
 * needs and leave the other positions absent, so a row shows the effect of what it sets. The JSON
 * checks compare exact bytes and then read them back; since fills keep signals in the disk cache
 * in this form, a change here also affects what is already stored.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/JsonDecode.h"
#include "scoring/PopularitySignals.h"

namespace vantora {
namespace {

PopularitySignals signalsOf(QString term, std::optional<qint64> minPrefix,
                            std::optional<qint64> posMin, qint64 nFull) {
    PopularitySignals result;
    result.term = std::move(term);
    result.minPrefix = minPrefix;
    result.posMin = posMin;
    result.nFull = nFull;
    result.date = QStringLiteral("2026-03-01");
    return result;
}

SearchTop topWith(const QString& name, qint64 ratings) {
    SearchTop top;
    top.date = QStringLiteral("2026-03-01");
    top.entries.append(SearchTop::Entry{QStringLiteral("1"), name, ratings, {}, {}});
    return top;
}

TEST(EstimatePopularityTest, FollowsTheWorkedCases) {
    const QString photo = QStringLiteral("photo editor");
    const QString named = QStringLiteral("Photo Editor: Collage & Filters");
    struct Case {
        const char* what;
        PopularitySignals evidence;
        std::optional<SearchTop> top;
        std::optional<QString> storefront;
        int expected;
    };
    // The signals of one character, first place and ten suggestions give 70, the base that many
    // rows vary. Needing three characters costs 15, and place 9 instead of 0 costs 7. A list of 40
    // gives the same 70 as one of 10, and a fitting first app with ten million ratings adds 19.
    // Results stay between 5 and 100, and a negative position drops to that floor instead of
    // counting as a very good place.
    const Case cases[] = {
        {"suggested after three characters", signalsOf(photo, 3, 0, 10), {}, "us", 55},
        {"suggested after one character", signalsOf(photo, 1, 0, 10), {}, {}, 70},
        {"never suggested, short list", signalsOf("abc", {}, {}, 4), {}, {}, 36},
        {"never suggested, twenty characters", signalsOf(QString(20, 'a'), {}, {}, 0), {}, {}, 7},
        {"never suggested, below the floor", signalsOf(QString(29, 'a'), {}, {}, 0), {}, {}, 5},
        {"big first app named after the search, in BR", signalsOf(photo, 1, 0, 10),
         topWith(named, 10'000'000), "BR", 89},
        {"first app too small for either bonus",
         signalsOf(photo, 1, 0, 10),
         topWith(named, 500),
         {},
         70},
        {"first app at exactly a thousand ratings",
         signalsOf(photo, 1, 0, 10),
         topWith(named, 999),
         {},
         70},
        {"empty top results count as none", signalsOf(photo, 1, 0, 10), SearchTop{}, {}, 70},
        {"a long list gives no negative penalty", signalsOf(photo, 1, 0, 40), {}, {}, 70},
        {"later place in the shortest list", signalsOf(photo, 1, 9, 10), {}, {}, 63},
        {"negative ratings count as none", signalsOf(photo, 1, 0, 10), topWith(named, -5), {}, 70},
        {"a position no list has stays at the floor", signalsOf(photo, 1, -1, 10), {}, {}, 5},
        {"a garbled position stays at the floor", signalsOf(photo, 1, -7, 10), {}, {}, 5},
        {"capped at 100",
         signalsOf(photo, 1, 0, 10),
         topWith(named, std::numeric_limits<qint64>::max()),
         {},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(estimatePopularity(c.evidence, c.top, c.storefront), c.expected);
    }
}

TEST(EstimatePopularityTest, NameMatchesTheSearchOnlyAsAWholePhrase) {
    const QString search = QStringLiteral("photo editor");
    struct Case {
        const char* name;
        bool matches;
    };
    // The phrase must open the name and end at a word break. A colon or a space ends it, but a
    // letter or a hyphen joined directly to it does not, so "Photo Editor - Pro" matches and
    // "Photo Editor-Pro" does not.
    const Case cases[] = {
        {"Photo Editor Pro", true},  {"Photo Editors", false},    {"Photo Editor – Collage", true},
        {"PHOTO ÉDITOR: Pro", true}, {"photo   editor", true},    {"Photo Editor - Pro", true},
        {"Photo Editor-Pro", false}, {"The Photo Editor", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameStartsWithTerm(QString::fromUtf8(c.name), search), c.matches);
    }
    // A blank search folds to empty text, which every name starts with, so it needs its own
    // refusal.
    EXPECT_FALSE(nameStartsWithTerm(QStringLiteral("Anything"), QStringLiteral(" \t ")));
    EXPECT_EQ(matchingForm(QStringLiteral("  Café\n\tCRÈME  ")), QStringLiteral("cafe creme"));
}

TEST(PopularitySignalsTest, JsonLeavesAbsentFieldsOutAndReadsThemBack) {
    PopularitySignals full = signalsOf(QStringLiteral("Photo Editor"), 5, 2, 8);
    full.posFull = 1;
    // Zero is a real position, the first in the list, and must survive the round trip without
    // turning into an absent one.
    full.posWord = 0;
    full.posWordSpace = 3;
    EXPECT_EQ(PopularitySignals::decode(full.encode()), full);

    const PopularitySignals bare = signalsOf(QStringLiteral("x"), {}, {}, 0);
    // Absent positions are left out, not written as null, and the keys come in alphabetical order,
    // which keeps the bytes the same for equal signals.
    EXPECT_EQ(bare.encode(), QByteArray(R"({"date":"2026-03-01","nFull":0,"term":"x"})"));
    EXPECT_EQ(PopularitySignals::decode(bare.encode()), bare);
    // Reading is more lenient than writing: a null counts as absent, and an unknown key is
    // ignored.
    EXPECT_EQ(PopularitySignals::decode(
                  R"({"date":"2026-03-01","nFull":0,"term":"x","posWord":null,"extra":[1]})"),
              bare);

    // The first three each lack one required field. A number given as text, a fractional position,
    // a root that is no object and cut-off text must all fail as Error, so callers have one type
    // to catch.
    for (const char* broken :
         {R"({"nFull":0,"term":"x"})", R"({"date":"d","term":"x"})", R"({"date":"d","nFull":0})",
          R"({"date":"d","nFull":"0","term":"x"})",
          R"({"date":"d","nFull":0,"term":"x","posMin":1.5})", "[]", "{"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(PopularitySignals::decode(broken), Error);
    }

    PopularitySignals withWord = bare;
    withWord.posWord = 0;
    // Equality has to tell position 0 from no position, or the round-trip checks above could not
    // notice a lost zero.
    EXPECT_NE(withWord, bare);
}

} // namespace
} // namespace vantora
