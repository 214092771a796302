#include "ui/plan/PlanModel.h"

#include <algorithm>

#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/AppliedSubtitles.h"
#include "plan/PoolExclusions.h"
#include "platform/UserDefaults.h"
#include "publish/PlanExporter.h"
#include "publish/PlanLocale.h"

namespace vantora {

std::optional<PendingSubtitle> PlanModel::pendingSubtitle(const TrackedApp& app,
                                                          const QString& storefront,
                                                          const QString& current) {
    const auto live = app.liveSnapshot(storefront);
    if (!live) {
        return std::nullopt;
    }
    for (const auto& snapshot : app.latestSnapshots(false)) {
        if (snapshot->locale() != live->locale()) {
            continue;
        }
        if (snapshot->versionString().isEmpty() ||
            snapshot->versionString() == live->versionString() ||
            snapshot->subtitle().isEmpty() || snapshot->subtitle() == current) {
            return std::nullopt;
        }
        return PendingSubtitle{snapshot->subtitle(), snapshot->versionString()};
    }
    return std::nullopt;
}

QList<CoverageLoss> PlanModel::coverageLosses(const ListingState& live,
                                              const ListingState& planned,
                                              const QStringList& followed,
                                              const LatestRank& latestRank) {
    QList<CoverageLoss> losses;
    for (const QString& search : followed) {
        if (!isFull(live.coverage(search))) {
            continue;
        }
        const Coverage after = planned.coverage(search);
        if (after != Coverage::partly && after != Coverage::none) {
            continue;
        }
        const std::optional<qint64> rank = latestRank(search);
        if (!rank) {
            continue;
        }
        losses.append({search, *rank, planned.missingWords(search)});
    }
    std::sort(losses.begin(), losses.end(), [](const CoverageLoss& a, const CoverageLoss& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        return a.search < b.search;
    });
    return losses;
}

PlanModel PlanModel::build(const TrackedApp& app, const AnalysisRun& run,
                           const QList<KeywordRow>& rows, const UserDefaults& defaults,
                           const QStringList& followed, const LatestRank& latestRank) {
    PlanModel model;
    model.storefront = run.storefront();
    model.rowCount = rows.size();
    const std::optional<Listing> listing = run.listing();
    if (!listing) {
        return model;
    }
    model.hasListing = true;
    const QString& storefront = model.storefront;
    model.currentSubtitle = app.subtitle(storefront);
    model.planTitle = app.liveName(storefront).value_or(listing->name);

    for (const auto& proposal :
         SubtitleAdvisor::propose(rows, model.planTitle, model.currentSubtitle,
                                  PlanExporter::proposalLength, PlanExporter::proposalCount)) {
        if (proposal.text.compare(model.currentSubtitle, Qt::CaseInsensitive) != 0) {
            model.proposals.append(proposal);
        }
    }

    const auto entries = appliedSubtitles(defaults);
    const auto entry = entries.constFind(appliedSubtitleKey(app.appId(), storefront));
    if (entry != entries.cend() &&
        entry->compare(model.currentSubtitle, Qt::CaseInsensitive) != 0) {
        model.applied = *entry;
    }
    model.pending = pendingSubtitle(app, storefront, model.currentSubtitle);
    model.planSubtitle = model.applied ? *model.applied
                         : model.pending ? model.pending->subtitle
                                         : model.currentSubtitle;

    Listing planned = *listing;
    planned.name = model.planTitle;
    planned.subtitle = model.planSubtitle;

    QList<std::pair<QString, double>> pool;
    for (const auto& poolEntry : run.pool(PlanExporter::poolThreshold, poolExclusions(app, storefront, rows))) {
        pool.append({poolEntry.text, poolEntry.score});
    }
    model.live = app.liveSnapshot(storefront);
    if (model.live) {
        const QStringList own = storefrontForCode(storefront).locales();
        model.liveIsFallback = !own.contains(model.live->locale());
    }
    const QString liveKeywords = model.live ? model.live->keywords() : QString();
    model.fill = PlanExporter::fillKeywordFieldSetting(defaults);
    model.plan = KeywordPlan::build(rows, planned, model.fill, pool, liveKeywords);

    model.liveState = {model.planTitle, model.currentSubtitle, liveKeywords, {}};
    model.plannedState = {model.planTitle, model.planSubtitle, model.plan.pack.field, {}};
    if (model.live) {
        model.review = LiveFieldReview(liveKeywords, model.plan.pack, model.planTitle,
                                       model.currentSubtitle);
        model.losses = coverageLosses(model.liveState, model.plannedState, followed, latestRank);
    }
    model.diagnosis = SubtitleAdvisor::diagnose(rows, model.planTitle, model.planSubtitle);
    model.previewing = model.planSubtitle != model.currentSubtitle;
    model.planChange.locale = planLocale(app, storefront);
    model.planChange.planLocale = model.planChange.locale;
    if (model.previewing) {
        model.planChange.subtitle = model.planSubtitle;
    }
    model.planChange.keywords = model.plan.pack.field;
    return model;
}

} // namespace vantora
