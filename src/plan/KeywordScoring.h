#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "model/Judgment.h"
#include "model/Listing.h"
#include "model/ScoredKeyword.h"

namespace vantora {

// Composite score from 0 to 100: the weighted mean of intent, realism scaled to 0..1 and, when
// judged, store fit. A weight below 0 or not finite counts as 0; a classifier score that is not
// finite counts as 0.
double compositeScore(const Judgment& judgment, double intentWeight, double serpFitWeight,
                      double realismWeight);

// The placement text of the keyword from its ownBrand, judgment and composite as they stand.
QString placementLabel(const ScoredKeyword& keyword);

// The folded, lower-case words of three characters or more of the head of the app's name.
QSet<QString> brandWordSet(const Listing& listing);

// Whether the search is made of the app's brand words only.
bool isOwnBrand(const QString& search, const Listing& listing);

// Re-derives ownBrand, composite and placement of every keyword, then orders them by composite
// descending, then by lower-cased text in code-point order; full ties keep their order.
void applyWeights(QList<ScoredKeyword>& keywords, const Listing& listing, double intentWeight,
                  double serpFitWeight, double realismWeight);

// The same weighing, with the keywords left where they are: the places of the keywords in the
// order applyWeights would give them, so that what travels beside each keyword can follow it.
QList<qsizetype> weighedOrder(QList<ScoredKeyword>& keywords, const Listing& listing,
                              double intentWeight, double serpFitWeight, double realismWeight);

} // namespace vantora
