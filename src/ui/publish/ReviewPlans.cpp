/*
 * Builds the Plan for one analysis run and hands it out in two shapes. Both go through plansBuild,
 * which runs the exporter over the session's score stores: source returns a callback that finds
 * the latest run by itself, while planChange works on the run its caller gives. A missing run or a
 * failed build comes out as an empty optional.
 */
#include "ui/publish/ReviewPlans.h"

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "publish/PlanExporter.h"
#include "publish/StoreScores.h"

namespace vantora::ReviewPlans {

namespace {

std::optional<PlanExport> plansBuild(AppServices& services, const TrackedApp& app,
                                     const AnalysisRun& run) {
    AnalysisSession& session = services.analysis();
    const StoreScores scores(session.ranks(), session.popularity(), session.searchTops());
    return PlanExporter::build(app, run, scores, services.defaults());
}

} // namespace

PublishReviewModel::PlanSource source(AppServices& services) {
    // The callback holds the services by reference, so they must outlive every copy of it.
    return [&services](const TrackedApp& app,
                       const QString& storefront) -> std::optional<PlanExport::Plan> {
        const std::shared_ptr<AnalysisRun> run = PlanExporter::latestRun(app, storefront);
        if (!run) {
            return std::nullopt;
        }
        const std::optional<PlanExport> document = plansBuild(services, app, *run);
        if (!document) {
            return std::nullopt;
        }
        return document->plan;
    };
}

// Tries three places in order: the live listing's own locale, the storefront's first locale, then
// the app's primary locale when the storefront lists none.
QString planLocale(const TrackedApp& app, const QString& storefront) {
    if (const std::shared_ptr<ListingSnapshot> live = app.liveSnapshot(storefront)) {
        return live->locale();
    }
    const Storefront known = storefrontForCode(storefront);
    return known.locales().isEmpty() ? app.primaryLocale() : known.locales().first();
}

std::optional<LocaleChange> planChange(AppServices& services, const TrackedApp& app,
                                       const AnalysisRun& run) {
    const std::optional<PlanExport> document = plansBuild(services, app, run);
    if (!document) {
        return std::nullopt;
    }
    LocaleChange change;
    change.locale = planLocale(app, run.storefront());
    // Both locales start out the same here.
    change.planLocale = change.locale;
    change.subtitle = document->plan.subtitle;
    change.keywords = document->plan.keywordField;
    return change;
}

} // namespace vantora::ReviewPlans
