#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "plan/CandidateTally.h"
#include "explore/HintGroup.h"
#include "model/CompetitorApp.h"
#include "model/ExploreResults.h"

namespace vantora::Explore {

// Adds one sighting of a text under its key (collapsed, folded): the first form met is kept,
// the weight adds up and the origin is listed once. Texts of 5 or more words, or holding any
// numeric character, are no searches and leave no trace.
void addMined(const QString& text, const QString& origin, double weight, CandidateTally& tables);

// The searches of an "Apps like it" exploration, mined from the first seed, the suggestions
// and the found apps' names and descriptions, then ranked; at most `limit`. Words of a found
// app's brand keep suggestions and phrases out unless the seeds or two app names use them.
QList<ExploreResults::Search> collectFromListings(const QStringList& seeds,
                                                  const QList<CompetitorApp>& apps,
                                                  const QList<HintGroup>& groups, qsizetype limit,
                                                  int minDescriptionApps);

// Where a search came from, for its label: 0 typed, 1 the app's name, 2 autocomplete, 3 app
// names of the niche, 4 tracked searches, 5 descriptions.
int originKind(const QStringList& origins);

} // namespace vantora::Explore
