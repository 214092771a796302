/*
 * Pins the arithmetic and rules that turn a judgment into a score, a placement label and a place
 * in the list. The first three tests take compositeScore(), placementLabel() and the own-brand
 * check one at a time, through tables of inputs. The last runs applyWeights(), which derives all
 * of these for a whole list and then sorts it. Non-finite numbers appear in several tables because
 * a NaN or infinity must not spread into a score or label.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "plan/KeywordScoring.h"
#include "support/TestStrings.h"
#include "support/TestNumbers.h"

namespace vantora {
namespace {

using test::q;
using test::words;

using test::nan;
constexpr double inf = std::numeric_limits<double>::infinity();

// An unset store fit and a store fit of 0 are different inputs: the first takes its weight out of
// the mean, the second keeps it in the divisor.
Judgment judged(double intent, double realism, std::optional<double> serpFit,
                const char* kind = "generic_category") {
    Judgment judgment;
    judgment.intent = intent;
    judgment.realism = realism;
    judgment.serpFit = serpFit;
    judgment.kind = q(kind);
    return judgment;
}

// Leaves the composite, own-brand flag and placement at their defaults; a test sets them itself or
// has applyWeights() derive them.
ScoredKeyword keyword(const char* text, Judgment judgment) {
    ScoredKeyword scored;
    scored.id = QUuid::createUuid();
    scored.candidate.text = q(text);
    scored.judgment = std::move(judgment);
    return scored;
}

Listing named(const char* name) {
    Listing listing;
    listing.name = q(name);
    return listing;
}

TEST(KeywordScoringTest, CompositeIsTheWeightedMeanOfTheJudgedAnswers) {
    struct Case {
        const char* name;
        Judgment judgment;
        double intentWeight, serpFitWeight, realismWeight;
        double expected;
    };
    // Realism is divided by 3 and held within 0 to 1, then the weighted sum is divided by the sum
    // of weights and multiplied by 100. Intent 0.9 with realism 3 gives (0.9 + 1) / 2, so 95; a
    // store fit of 0.3 makes it (0.9 + 0.3 + 1) / 3, about 73.3. An infinite store fit counts 0
    // but keeps its weight: (1 + 0 + 1) / 3. Weights that sum to nothing usable give 0 instead of
    // a division by zero.
    const Case cases[] = {
        {"no store fit leaves its weight out", judged(0.9, 3, std::nullopt), 1, 1, 1, 95},
        {"store fit joins the mean", judged(0.9, 3, 0.3), 1, 1, 1, 100 * 2.2 / 3},
        {"realism above the top level counts 1", judged(0.9, 7, std::nullopt), 1, 1, 1, 95},
        {"negative realism counts 0", judged(0.9, -2, std::nullopt), 1, 1, 1, 45},
        {"realism is scaled by three steps", judged(0, 1.5, std::nullopt), 0, 0, 1, 50},
        {"a zero store-fit weight still divides", judged(0.6, 3, 0.9), 2, 0, 1, 100 * 2.2 / 3},
        {"all weights zero", judged(0.9, 3, 0.9), 0, 0, 0, 0},
        {"all weights negative", judged(0.9, 3, 0.9), -1, -2, -3, 0},
        {"a weight that is no number counts 0", judged(0.5, 3, std::nullopt), 1, 1, nan, 50},
        {"an infinite weight counts 0", judged(0.5, 0, 1.0), 1, inf, 1, 25},
        {"intent that is no number counts 0", judged(nan, 3, std::nullopt), 1, 1, 1, 50},
        {"infinite store fit counts 0", judged(1, 3, inf), 1, 1, 1, 100 * 2.0 / 3},
        {"intent is used unclamped", judged(1.5, 0, std::nullopt), 1, 0, 0, 150},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(compositeScore(c.judgment, c.intentWeight, c.serpFitWeight, c.realismWeight),
                    c.expected, 1e-9)
            << c.name;
    }
}

TEST(KeywordScoringTest, PlacementTakesTheFirstRuleThatHolds) {
    struct Case {
        const char* kind;
        double intent;
        double composite;
        bool ownBrand;
        const char* expected;
    };
    // The rows bracket the limits: generic words need 60 for the title and occasion words 45 for
    // the keyword field, while 39.99 is already low. Order matters where several rules hold: own
    // brand wins over an unrelated kind, and a competitor name wins over an intent below 0.2. A
    // kind that is empty or spelled "Unrelated" is skipped whatever its score.
    const Case cases[] = {
        {"generic_category", 0.5, 60, false, "title / subtitle candidate"},
        {"generic_category", 0.5, 59.99, false, "review"},
        {"generic_category", 0.5, 39.99, false, "low"},
        {"specific_need_or_feature", 0.5, 55, false, "keyword field"},
        {"specific_need_or_feature", 0.5, 48, false, "review"},
        {"occasion_or_audience", 0.5, 45, false, "keyword field · pair with a category word"},
        {"occasion_or_audience", 0.5, 44.9, false, "review"},
        {"Unrelated", 0.9, 95, false, "skip · not our searcher"},
        {"", 0.9, 95, false, "skip · not our searcher"},
        {"unrelated", 0.9, 95, false, "skip · not our searcher"},
        {"competitor_or_brand", 0.1, 90, false, "skip · competitor name"},
        {"unrelated", 0.9, 95, true, "own brand · already indexed by name"},
        {"generic_category", 0.2, 70, false, "title / subtitle candidate"},
        {"generic_category", 0.19, 70, false, "skip · not our searcher"},
        {"generic_category", nan, 70, false, "skip · not our searcher"},
        {"generic_category", 0.5, nan, false, "low"},
    };
    for (const Case& c : cases) {
        ScoredKeyword scored = keyword("search", judged(c.intent, 3, std::nullopt, c.kind));
        // The label is read from the composite and own-brand flag as they stand, so both have to
        // be set before placementLabel() is called.
        scored.composite = c.composite;
        scored.ownBrand = c.ownBrand;
        EXPECT_EQ(placementLabel(scored), q(c.expected))
            << c.kind << " " << c.intent << " " << c.composite;
    }
}

TEST(KeywordScoringTest, OwnBrandIsASearchMadeOnlyOfTheNamesLongerWords) {
    // Only the part before " - " or ":" counts as the brand. Words are lower-cased, lose their
    // accents and need at least three letters, so "Go Run" leaves just "run".
    EXPECT_EQ(brandWordSet(named("Acme Notes - Daily Planner")),
              QSet<QString>({q("acme"), q("notes")}));
    EXPECT_EQ(brandWordSet(named("Go Run")), QSet<QString>({q("run")}));
    EXPECT_EQ(brandWordSet(named("Café Lumo")), QSet<QString>({q("cafe"), q("lumo")}));

    struct Case {
        const char* name;
        const char* search;
        bool expected;
    };
    // Every word of the search has to be a brand word; order and repeats don't matter. "Go Up:
    // Budget Planner" leaves no brand words at all, so "go" can't match, and a search without
    // words is not own brand either.
    const Case cases[] = {
        {"Acme Notes - Daily Planner", "acme", true},
        {"Acme Notes - Daily Planner", "Notes Acme", true},
        {"Acme Notes - Daily Planner", "acme planner", false},
        {"Go Run", "go", false},
        {"Go Run", "run", true},
        {"Go Run", "2024", false},
        {"Café Lumo", "cafe", true},
        {"Cafe Lumo", "CAFÉ", true},
        {"Acme: Budget Planner", "Acmé", true},
        {"Acme: Budget Planner", "acme budget", false},
        {"Go Up: Budget Planner", "go", false},
        {"", "acme", false},
        {"Acme Notes - Daily Planner", "", false},
        {"Acme Notes - Daily Planner", " - ", false},
        {"Acme Notes - Daily Planner", "acme notes acme", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOwnBrand(q(c.search), named(c.name)), c.expected)
            << c.name << " / " << c.search;
    }
}

TEST(KeywordScoringTest, ApplyWeightsRederivesEveryFieldAndSortsByScoreThenText) {
    QList<ScoredKeyword> keywords = {
        keyword("beta", judged(0.8, 0, std::nullopt)),
        keyword("Notes", judged(0.8, 0, std::nullopt, "specific_need_or_feature")),
        keyword("acme", judged(0.1, 0, std::nullopt, "unrelated")),
        keyword("Alpha", judged(0.8, 0, std::nullopt)),
        keyword("zeta", judged(0.9, 0, std::nullopt)),
        keyword("notes", judged(0.8, 0, std::nullopt, "occasion_or_audience")),
    };
    // Stale derived values from an earlier weighting must not survive.
    keywords[0].ownBrand = true;
    keywords[0].placement = q("review");
    keywords[0].composite = 12;

    // No keyword has a store fit, so the weight of 5 drops out and each score is intent times 100.
    // Left in the divisor, it would turn the 90 of "zeta" into 15.
    applyWeights(keywords, named("Acme: Budget"), 1, 5, 0);

    QStringList texts;
    for (const ScoredKeyword& scored : keywords) {
        texts.append(scored.candidate.text);
    }
    // Four keywords tie at 80 and fall back to lower-cased text; comparing raw text would put
    // "Notes" before "beta". "Notes" and "notes" tie on that as well and keep their list order.
    EXPECT_EQ(texts, words({"zeta", "Alpha", "beta", "Notes", "notes", "acme"}));
    EXPECT_DOUBLE_EQ(keywords[0].composite, 90);
    EXPECT_EQ(keywords[0].placement, q("title / subtitle candidate"));
    // Positions now follow the sorted list: the stale flag was set on "beta" at 0, which has moved
    // to 2.
    EXPECT_FALSE(keywords[2].ownBrand);
    EXPECT_EQ(keywords[3].placement, q("keyword field"));
    EXPECT_EQ(keywords[4].placement, q("keyword field · pair with a category word"));
    // The kind is "unrelated" and the intent only 0.1, but the name's own word takes precedence,
    // so the flag has to be derived before the placement.
    EXPECT_TRUE(keywords[5].ownBrand);
    EXPECT_EQ(keywords[5].placement, q("own brand · already indexed by name"));

    QList<ScoredKeyword> none;
    applyWeights(none, named("Acme"), 1, 1, 1);
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
} // namespace vantora
