/*
 * Copies what a run needs out of the app and the settings, so that later changes to either do not
 * reach a run already set up.
 */
#include "analysis/AnalysisOptions.h"

#include "model/AppSettings.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"

namespace vantora {

AnalysisOptions makeAnalysisOptions(const TrackedApp& app, const AppSettings& settings,
                                    const std::optional<QString>& storefront) {
    AnalysisOptions options;
    // Set first, because the subtitle and the live snapshot below are looked up by this
    // storefront.
    options.country = storefront.value_or(app.storefront());
    options.oneLiner = app.oneLiner();
    options.subtitle = app.subtitle(options.country);
    const auto live = app.liveSnapshot(options.country);
    // A storefront without a live snapshot gives an empty keyword field, not an error.
    options.liveKeywords = live ? live->keywords() : QString();
    options.model = settings.model;
    options.concurrency = settings.concurrency;
    options.serp = settings.fetchTopResults;
    options.serpRpm = settings.serpRpm;
    options.serpLimit = 8;
    options.serpBudgetSeconds = 240.0;
    options.mine = true;
    options.count = settings.count;
    options.maxCandidates = settings.maxCandidates;
    options.maxCompetitors = settings.maxCompetitors;
    options.weights = Weights{0.55, 0.30, 0.15};
    options.minScore = 55;
    options.refresh = false;
    return options;
}

} // namespace vantora
