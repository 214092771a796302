/*
 * Pins how a listing's title, subtitle and keyword field are compared with searches and with
 * another state of the same listing. Most cases use the shared kHabits listing; tests that need a
 * variant copy it and change single fields. Coverage and missing words rest on the same word
 * matching, which ignores filler words and treats singular and plural as one. The last two tests
 * cover helpers that reduce an app name to a lookup key or to the searches it stands for.
 */
#include <gtest/gtest.h>

#include "plan/ListingState.h"
#include "plan/ListingWords.h"
#include "plan/NameKey.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

const ListingState kHabits{
    .title = q("Habit Tracker"),
    .subtitle = q("Daily Planner & Goals"),
    .keywords = q("routine,streak"),
    .version = q("2.1"),
};

TEST(ListingStateTest, CoverageSaysWhereTheSearchsWordsStand) {
    // The furthest field needed decides: "daily habit" takes "habit" from the title but "daily"
    // from the subtitle, so it counts as subtitle. One word found nowhere makes a search partly
    // covered, and a search of only filler or digits is covered by none.
    const std::pair<const char*, Coverage> cases[] = {
        {"habit trackers", Coverage::title},
        {"the habit tracker app", Coverage::title},
        {"daily habit", Coverage::subtitle},
        {"habit streak", Coverage::keywordField},
        {"streaks routines", Coverage::keywordField},
        {"habit journal", Coverage::partly},
        {"journal notes", Coverage::none},
        {"the best app", Coverage::none},
        {"", Coverage::none},
        {"2024", Coverage::none},
    };
    // A search split once and weighed against the listing's words lands where it does whole.
    const ListingWords listingWords(kHabits);
    for (const auto& [search, expected] : cases) {
        EXPECT_EQ(rawValue(kHabits.coverage(q(search))), rawValue(expected)) << search;
        EXPECT_EQ(rawValue(listingWords.coverage(ListingWords::searchForms(q(search)))),
                  rawValue(expected))
            << search;
    }
}

TEST(ListingStateTest, MissingWordsKeepTheSearchsOrderAndRepeats) {
    // Missing words come back lower-cased but otherwise as typed, so "Journals" stays plural.
    // Filler words are never reported as missing.
    const std::pair<const char*, QStringList> cases[] = {
        {"habit journal journal", words({"journal", "journal"})},
        {"Journals for the Habits", words({"journals"})},
        {"the best app", {}},
        {"daily streaks", {}},
    };
    for (const auto& [search, expected] : cases) {
        EXPECT_EQ(kHabits.missingWords(q(search)), expected) << search;
    }
}

TEST(ListingStateTest, CoverageOrdersFromTitleToNone) {
    EXPECT_LT(Coverage::title, Coverage::partly);
    EXPECT_LT(Coverage::keywordField, Coverage::partly);
    EXPECT_GT(Coverage::none, Coverage::partly);
    QStringList raws;
    for (Coverage coverage : {Coverage::title, Coverage::subtitle, Coverage::keywordField,
                              Coverage::partly, Coverage::none}) {
        raws.append(rawValue(coverage));
        EXPECT_EQ(coverageFromRawValue(rawValue(coverage)), coverage);
        // isFull() has to agree with the enum's order, so a new value's position relative to
        // partly matters.
        EXPECT_EQ(isFull(coverage), coverage < Coverage::partly);
    }
    EXPECT_EQ(raws, words({"title", "subtitle", "keywordField", "partly", "none"}));
    EXPECT_EQ(coverageFromRawValue(q("Title")), std::nullopt);
}

TEST(ListingStateTest, ChangedFieldsNameTheExactTextsThatDiffer) {
    ListingState newVersion = kHabits;
    newVersion.version = q("2.2");
    ListingState rewritten = kHabits;
    rewritten.subtitle = q("Daily Planner");
    rewritten.keywords = q("routine,streaks");
    ListingState spaced = kHabits;
    spaced.title += u' ';

    // The version is not a listing text, so a new one changes no field, though it does enter the
    // hash below. Texts are compared exactly: one trailing space makes the title count as changed.
    EXPECT_TRUE(changedFields(kHabits, newVersion).isEmpty());
    EXPECT_EQ(changedFields(kHabits, rewritten), words({"subtitle", "keyword field"}));
    EXPECT_EQ(changedFields(kHabits, spaced), words({"title"}));
    EXPECT_NE(qHash(kHabits), qHash(newVersion));
}

TEST(ListingStateTest, NameKeyIsTheTrimmedLowerCasedPartBeforeTheDot) {
    // Only a dot with spaces around it separates, and the first one cuts, so "A·B" stays whole.
    // Accents survive, unlike in brand words.
    const std::pair<const char*, const char*> cases[] = {
        {"Habit Tracker · 2 apps", "habit tracker"},
        {"  Focus  ", "focus"},
        {"A·B", "a·b"},
        {"ÉTUDE · x · y", "étude"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(nameKey(q(text)), q(expected)) << text;
    }
}

TEST(ListingStateTest, OwnNameSearchesAreTheNamesPartsAndTheSubtitle) {
    struct Case {
        const char* name;
        const char* subtitle;
        QStringList expected;
    };
    // Parts are trimmed and lower-cased before duplicates are removed, so "Acme" and "  ACME "
    // give one search. "Go" is dropped as too short, and an empty subtitle adds nothing.
    const Case cases[] = {
        {"Acme: Habit Tracker", "Build better habits",
         words({"acme", "habit tracker", "build better habits"})},
        {" Focus Flow ", "", words({"focus flow"})},
        {"Go - Run Tracker", "run tracker", words({"run tracker"})},
        {"Acme", "  ACME ", words({"acme"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ownNameSearches(q(c.name), q(c.subtitle)), c.expected) << c.name;
    }
}

} // namespace
} // namespace vantora
