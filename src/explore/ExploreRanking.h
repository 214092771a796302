#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "plan/CandidateTally.h"
#include "explore/HintGroup.h"
#include "model/CompetitorApp.h"
#include "model/ExploreResults.h"

namespace vantora::Explore {

// A mined search on its way into the ranked list.
struct Candidate {
    QString text;
    // Mined weight plus the description bonus, to the nearest thousandth.
    double score = 0;
    QStringList origins;
    // 0 the seed, 1 a suggestion, 2 a phrase of an app name, 3 found only in descriptions.
    int tier = 3;
    bool operator==(const Candidate&) const = default;
};

// One store search of an exploration: how much it counts and the apps in the store's order.
struct FoundSearch {
    QString text;
    double weight = 0;
    QList<CompetitorApp> results;
};

// The ranked searches of an "Apps like it" exploration from the mining tables: weak name and
// description phrases dropped, phrases many descriptions share raised, best tier first, plural
// repeats of names and descriptions left out; at most `limit`.
QList<ExploreResults::Search> rankMined(const CandidateTally& tables,
                                        const QHash<QString, int>& descriptionApps,
                                        const QSet<QString>& commonWords, qsizetype limit,
                                        int minDescriptionApps);

// The searches whose ranks a "Keywords it ranks for" exploration checks: the app's name, the
// suggestions, the tracked searches and its description's recurring phrases, each source with
// its own budget of new searches; scored from n for the first down to 1 for the last.
QList<ExploreResults::Search> rankCandidates(const CompetitorApp& app,
                                             const QList<HintGroup>& groups,
                                             const QStringList& tracked, qsizetype limit);

// Each found app once, with its hits and best position over the searches, ordered by summed
// search weight, then best position, then ratings; ties keep the order first seen.
QList<CompetitorApp> rankFoundApps(const QList<FoundSearch>& searches);

} // namespace vantora::Explore
