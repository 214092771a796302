#pragma once

#include <optional>

#include <QString>

#include "model/Weights.h"

namespace vantora {

struct AppSettings;
class TrackedApp;

// The options of one keyword analysis run, filled in full when the run is set up.
struct AnalysisOptions {
    // Storefront code.
    QString country;
    QString oneLiner;
    QString subtitle;
    // The live keyword field.
    QString liveKeywords;
    // The classifier model.
    QString model;
    qint64 concurrency = 0;
    // Fetch the top results of each search.
    bool serp = false;
    // Requests per minute of the run's store-search rate limiter.
    qint64 serpRpm = 0;
    qint64 serpLimit = 0;
    // Time budget of that rate limiter, in seconds.
    std::optional<double> serpBudgetSeconds;
    bool mine = false;
    qint64 count = 0;
    qint64 maxCandidates = 0;
    qint64 maxCompetitors = 0;
    Weights weights;
    double minScore = 0;
    bool refresh = false;

    bool operator==(const AnalysisOptions& other) const = default;
};

// The options of a run for an app, in the given storefront or else the app's own: the live
// subtitle and keyword field of that storefront, the user's settings and the fixed run defaults.
AnalysisOptions makeAnalysisOptions(const TrackedApp& app, const AppSettings& settings,
                                    const std::optional<QString>& storefront = std::nullopt);

} // namespace vantora
