/*
 * Builds the data of a Plan page in stages. gather reads the app, the run and the settings into an
 * Inputs value, and compute turns that into the plan, the live and planned listing states and the
 * pending change. The losses come last, because they compare the two states that compute fills in:
 * addLosses takes a rank lookup, while countLosses makes one from the rank points collected by
 * gatherLosses. build runs the stages in one call with a lookup given by the caller.
 */
#include "ui/plan/PlanModel.h"

#include <algorithm>

#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/ListingWords.h"
#include "plan/PlanSubtitleChoice.h"
#include "plan/RunPlan.h"
#include "platform/UserDefaults.h"
#include "tracking/RankTracker.h"
#include "publish/PlanLocale.h"

namespace vantora {

QList<CoverageLoss> PlanModel::coverageLosses(const ListingState& live,
                                              const ListingState& planned,
                                              const QStringList& followed,
                                              const LatestRank& latestRank) {
    QList<CoverageLoss> losses;
    const ListingWords liveWords(live);
    const ListingWords plannedWords(planned);
    for (const QString& search : followed) {
        const QSet<QString> forms = ListingWords::searchForms(search);
        // Only a search the live listing covers in full can be lost; one it covers in part or not
        // at all is no loss, whatever the plan does.
        if (!isFull(liveWords.coverage(forms))) {
            continue;
        }
        const Coverage after = plannedWords.coverage(forms);
        if (after != Coverage::partly && after != Coverage::none) {
            continue;
        }
        const std::optional<qint64> rank = latestRank(search);
        // A search without a latest rank has no position to lose, so it is left out even when its
        // coverage drops.
        if (!rank) {
            continue;
        }
        losses.append({search, *rank, plannedWords.missingWords(search)});
    }
    // Best rank first, with ties ordered by the search text, so that the order of the followed
    // searches does not show. PlanTexts::lossWarning names the first three of this list.
    std::sort(losses.begin(), losses.end(), [](const CoverageLoss& a, const CoverageLoss& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        return a.search < b.search;
    });
    return losses;
}

PlanModel::Inputs PlanModel::gather(const TrackedApp& app, const AnalysisRun& run,
                                    const QList<KeywordRow>& rows, const UserDefaults& defaults) {
    Inputs in;
    in.storefront = run.storefront();
    in.rowCount = rows.size();
    // The storefront and row count are already set at this point. The plan stays absent, which
    // makes compute stop early with hasListing false.
    if (!run.listing()) {
        return in;
    }
    const QString& storefront = in.storefront;
    // The page names the subtitle its Plan is built around; the choice and the Plan itself are
    // made where every other reader gets them.
    const PlanSubtitleChoice choice = PlanSubtitleChoice::of(app, storefront, defaults);
    in.applied = choice.applied;
    in.pending = choice.pending;
    in.plan = RunPlan::inputs(app, run, rows, defaults, choice.chosen());
    if (in.plan && in.plan->live) {
        // The live listing counts as a fallback when its locale is none of the storefront's own.
        const QStringList own = storefrontForCode(storefront).locales();
        in.liveIsFallback = !own.contains(in.plan->live->locale());
    }
    in.planLocale = planLocale(app, storefront);
    return in;
}

PlanModel PlanModel::compute(const Inputs& in) {
    PlanModel model;
    model.storefront = in.storefront;
    model.rowCount = in.rowCount;
    if (!in.plan) {
        return model;
    }
    RunPlan built = RunPlan::make(*in.plan);
    model.hasListing = true;
    model.applied = in.applied;
    model.pending = in.pending;
    model.currentSubtitle = built.currentSubtitle;
    model.planTitle = built.title;
    model.planSubtitle = built.planSubtitle;
    // built is a local value and is not used for these two members again, so they are moved. The
    // plan must be in the model before the planned state and the review below read its pack.
    model.proposals = std::move(built.proposals);
    model.plan = std::move(built.plan);
    model.live = built.live;
    model.fill = built.fill;
    model.liveIsFallback = in.liveIsFallback;
    const QString& liveKeywords = in.plan->liveKeywords;

    // Both states carry the same title, so a lost search can only come from the subtitle or the
    // keyword field. The last member stays empty in both.
    model.liveState = {model.planTitle, model.currentSubtitle, liveKeywords, {}};
    model.plannedState = {model.planTitle, model.planSubtitle, model.plan.pack.field, {}};
    if (model.live) {
        model.review = LiveFieldReview(liveKeywords, model.plan.pack, model.planTitle,
                                       model.currentSubtitle);
    }
    // The diagnosis is of the plan's subtitle, not the current one, so it follows a subtitle that
    // is being previewed.
    model.diagnosis = SubtitleAdvisor::diagnose(in.plan->rows, model.planTitle, model.planSubtitle);
    model.previewing = model.planSubtitle != model.currentSubtitle;
    model.planChange.locale = in.planLocale;
    model.planChange.planLocale = model.planChange.locale;
    // The subtitle stays unset when it would not change, while the keyword field is handed over in
    // either case.
    if (model.previewing) {
        model.planChange.subtitle = model.planSubtitle;
    }
    model.planChange.keywords = model.plan.pack.field;
    return model;
}

void PlanModel::addLosses(const QStringList& followed, const LatestRank& latestRank) {
    // Without a live listing there is nothing to compare with, and losses keeps what it held,
    // which is empty after compute.
    if (live) {
        losses = coverageLosses(liveState, plannedState, followed, latestRank);
    }
}

PlanModel::LossInputs PlanModel::gatherLosses(const TrackedApp& app, const AnalysisRun& run,
                                              const RankTracker& ranks) {
    return {FollowedSearchParts::of(app, run), ranks.points().value(app.appId()), run.storefront()};
}

void PlanModel::countLosses(const LossInputs& inputs) {
    if (!live) {
        return;
    }
    const QHash<QString, QList<RankPoint>> histories =
        RankTracker::histories(inputs.points, inputs.storefront);
    addLosses(inputs.searches.searches(), [&histories](const QString& search) -> std::optional<qint64> {
        // The histories are looked up by the lower-cased search, and the last point is taken as
        // the latest. An empty history gives no rank, and neither does a last point without one,
        // so coverageLosses skips the search in both cases.
        const QList<RankPoint> points = histories.value(search.toLower());
        return points.isEmpty() ? std::nullopt : points.last().rank;
    });
}

PlanModel PlanModel::build(const TrackedApp& app, const AnalysisRun& run,
                           const QList<KeywordRow>& rows, const UserDefaults& defaults,
                           const QStringList& followed, const LatestRank& latestRank) {
    PlanModel model = compute(gather(app, run, rows, defaults));
    model.addLosses(followed, latestRank);
    return model;
}

} // namespace vantora
