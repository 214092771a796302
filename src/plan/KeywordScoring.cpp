/*
 * Turns the classifier's judgments into a score, a placement and an order. weighedOrder() does the
 * work: it marks own-brand searches, computes each composite, derives the placement from both,
 * then sorts indices. applyWeights() calls it and moves the keywords into that order. Scores pass
 * through finiteScore() before they are compared or summed, so a damaged judgment can't upset the
 * thresholds or the sort.
 */
#include "plan/KeywordScoring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <span>

#include "platform/FiniteScore.h"
#include "plan/Placement.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// The classifier answers realism on four levels, from no search query at all (0) to the
// canonical phrase (3).
constexpr int kRealismLevelCount = 4;
static_assert(kRealismLevelCount >= 2, "realism is scaled by the step between levels");

// Zero takes a term out of both the sum and the divisor, so a negative, infinite or NaN weight
// acts as if its term weren't there.
double countedWeight(double weight) {
    return std::isfinite(weight) && weight > 0 ? weight : 0.0;
}

// The length is counted in graphemes on the token as it stands before folding, so a letter with
// its accent counts once.
QSet<QString> foldedTokens(const QString& text, qsizetype minimumLength) {
    QSet<QString> words;
    for (const QString& token : TextRules::tokens(text)) {
        if (TextForms::graphemeCount(token) >= minimumLength) {
            words.insert(TextForms::fold(token));
        }
    }
    return words;
}

// An empty brand set matches nothing, and so does a search without tokens, which would otherwise
// pass for lack of a word outside the brand.
bool isMadeOfBrandWords(const QString& search, const QSet<QString>& brand) {
    if (brand.isEmpty()) {
        return false;
    }
    // Thousands of searches are weighed at once: the first word outside the brand settles it,
    // with no set of the search's words made.
    bool anyWord = false;
    for (const QString& token : TextRules::tokens(search)) {
        if (!brand.contains(TextForms::fold(token))) {
            return false;
        }
        anyWord = true;
    }
    return anyWord;
}

} // namespace

double compositeScore(const Judgment& judgment, double intentWeight, double serpFitWeight,
                      double realismWeight) {
    // Levels 0 to 3 are divided by 3, so 1.5 becomes 0.5; the clamp holds a value outside the
    // levels within 0 to 1.
    const double realismTerm =
        std::clamp(finiteScore(judgment.realism) / (kRealismLevelCount - 1), 0.0, 1.0);
    struct Term {
        double weight;
        double value;
    };
    // On the stack: thousands of searches are weighed at once.
    std::array<Term, 3> terms = {{
        {countedWeight(intentWeight), finiteScore(judgment.intent)},
        {countedWeight(realismWeight), realismTerm},
        {0, 0},
    }};
    // The third slot counts only when store fit was judged, so a missing fit isn't taken for a fit
    // of 0. With weights 0.5 intent, 0.3 fit and 0.2 realism, intent 0.8 and full realism give 0.6
    // / 0.7, about 85.7; a judged fit of 0.5 makes it 0.75 / 1, or 75.
    std::size_t count = 2;
    if (judgment.serpFit) {
        terms[count++] = {countedWeight(serpFitWeight), finiteScore(*judgment.serpFit)};
    }

    double weightSum = 0;
    double weighted = 0;
    for (const Term& term : std::span(terms.data(), count)) {
        weightSum += term.weight;
        weighted += term.weight * term.value;
    }
    // With no counted weight there is nothing to average, and the division below would be 0 / 0.
    if (!(weightSum > 0)) {
        return 0;
    }
    // Weights near the double limit can still overflow the sums.
    return finiteScore(100 * weighted / weightSum);
}

// The first matching test wins, so their order is part of the result. Brand and kind are settled
// before any score is looked at, and ownBrand and composite must already be set.
QString placementLabel(const ScoredKeyword& keyword) {
    if (keyword.ownBrand) {
        return Placement::ownBrand();
    }
    const int kind = keywordKindIndex(keyword.judgment.kind);
    if (kind == 4 || kind == 5) {
        return Placement::notOurSearcher();
    }
    if (kind == 0) {
        return Placement::competitorName();
    }
    // Low intent is tested ahead of the composite, so strong realism or store fit can't lift such
    // a search into a field.
    if (finiteScore(keyword.judgment.intent) < 0.2) {
        return Placement::notOurSearcher();
    }
    const double composite = finiteScore(keyword.composite);
    // A kind that misses its own threshold falls through to the general one: kind 1 at 55 ends in
    // review, while kind 2 at 55 goes to the keyword field.
    if (kind == 1 && composite >= 60) {
        return Placement::titleCandidate();
    }
    if (kind == 2 && composite >= 50) {
        return Placement::keywordField();
    }
    if (kind == 3 && composite >= 45) {
        return Placement::pairWithCategory();
    }
    if (composite >= 40) {
        return Placement::review();
    }
    return Placement::low();
}

QSet<QString> brandWordSet(const Listing& listing) {
    // Shorter words of the name stay out of the set, but isMadeOfBrandWords() tests tokens of
    // every length, so a search containing such a word isn't counted as own brand.
    return foldedTokens(TextRules::splitTitle(listing.name).head, 3);
}

bool isOwnBrand(const QString& search, const Listing& listing) {
    return isMadeOfBrandWords(search, brandWordSet(listing));
}

QList<qsizetype> weighedOrder(QList<ScoredKeyword>& keywords, const Listing& listing,
                              double intentWeight, double serpFitWeight, double realismWeight) {
    const QSet<QString> brand = brandWordSet(listing);
    // The order of these three steps matters, because placementLabel() reads the ownBrand and
    // composite just written.
    for (ScoredKeyword& keyword : keywords) {
        keyword.ownBrand = isMadeOfBrandWords(keyword.candidate.text, brand);
        keyword.composite =
            compositeScore(keyword.judgment, intentWeight, serpFitWeight, realismWeight);
        keyword.placement = placementLabel(keyword);
    }

    // Lower-casing once per keyword spares the sort from doing it at every comparison.
    struct Key {
        double composite;
        QString lowered;
    };
    QList<Key> keys;
    keys.reserve(keywords.size());
    for (const ScoredKeyword& keyword : keywords) {
        keys.append({keyword.composite, keyword.candidate.text.toLower()});
    }
    // Starts as 0, 1, 2 and so on; after the sort, order[i] is the present index of the keyword
    // that belongs in place i.
    QList<qsizetype> order(keywords.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        if (keys[a].composite != keys[b].composite) {
            return keys[a].composite > keys[b].composite;
        }
        return TextForms::codePointLess(keys[a].lowered, keys[b].lowered);
    });
    return order;
}

void applyWeights(QList<ScoredKeyword>& keywords, const Listing& listing, double intentWeight,
                  double serpFitWeight, double realismWeight) {
    const QList<qsizetype> order =
        weighedOrder(keywords, listing, intentWeight, serpFitWeight, realismWeight);
    QList<ScoredKeyword> sorted;
    sorted.reserve(keywords.size());
    for (qsizetype index : order) {
        // Each index occurs once in the order, so no keyword is moved from twice.
        sorted.append(std::move(keywords[index]));
    }
    keywords = std::move(sorted);
}

} // namespace vantora
