#pragma once

#include <cstddef>

#include <QList>
#include <QString>
#include <QUuid>

#include "model/Candidate.h"
#include "model/Judgment.h"
#include "model/SerpEntry.h"

namespace vantora {

// A judged search with its composite score and its place in the plan. Equality compares every
// field, not only the id.
struct ScoredKeyword {
    // Identity; a stored keyword result made from it keeps the same id.
    QUuid id;
    Candidate candidate;
    // Top results in result order; empty when none were fetched.
    QList<SerpEntry> serp;
    Judgment judgment;
    // 0 to 100.
    double composite = 0;
    // Where the search goes in the plan ("title ...", "keyword field ...", "review", "skip",
    // "own brand").
    QString placement;
    // The search names the app's own brand.
    bool ownBrand = false;

    bool operator==(const ScoredKeyword& other) const = default;
};

size_t qHash(const ScoredKeyword& keyword, size_t seed = 0);

} // namespace vantora
