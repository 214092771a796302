#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "analysis/FollowedSearchParts.h"
#include "plan/CoverageLoss.h"
#include "plan/KeywordPlan.h"
#include "plan/KeywordRow.h"
#include "plan/ListingState.h"
#include "plan/PlanSubtitleChoice.h"
#include "plan/RunPlan.h"
#include "plan/LocaleChange.h"
#include "plan/LiveFieldReview.h"
#include "plan/SubtitleAdvisor.h"
#include "plan/SubtitleDiagnosis.h"
#include "tracking/RankPoint.h"

namespace vantora {

class AnalysisRun;
class ListingSnapshot;
class RankTracker;
class TrackedApp;
class UserDefaults;

// Everything the Plan page shows of one run, computed afresh from the run, the app, the rows and
// the two stored settings on every drawing; nothing is kept between drawings.
struct PlanModel {
    // The rank tracker's view of a followed search: its latest rank, absent when unranked.
    using LatestRank = std::function<std::optional<qint64>(const QString& search)>;

    // False when the run's listing does not read; nothing else is then filled in.
    bool hasListing = false;
    QString storefront;
    QString currentSubtitle;
    QString planTitle;
    QList<SubtitleAdvisor::Proposal> proposals;
    std::optional<QString> applied;
    std::optional<PendingSubtitle> pending;
    QString planSubtitle;
    KeywordPlan plan;
    std::shared_ptr<ListingSnapshot> live;
    bool liveIsFallback = false;
    std::optional<LiveFieldReview> review;
    ListingState liveState;
    ListingState plannedState;
    QList<CoverageLoss> losses;
    SubtitleAdvisor::Diagnosis diagnosis;
    bool previewing = false;
    // What the Plan would write for its locale: the subtitle when it is not the current one,
    // and the keyword field.
    LocaleChange planChange;
    qsizetype rowCount = 0;
    bool fill = true;

    // What the page is drawn from, read on the user-interface thread; plain values from then on.
    struct Inputs {
        QString storefront;
        qsizetype rowCount = 0;
        // Absent when the run's listing does not read.
        std::optional<RunPlan::Inputs> plan;
        std::optional<QString> applied;
        std::optional<PendingSubtitle> pending;
        bool liveIsFallback = false;
        QString planLocale;
    };

    static Inputs gather(const TrackedApp& app, const AnalysisRun& run,
                         const QList<KeywordRow>& rows, const UserDefaults& defaults);
    // Everything but the coverage losses; reads only the inputs, so it may run on any thread.
    static PlanModel compute(const Inputs& inputs);
    // The coverage losses, which ask the rank tracker: user-interface thread only. `followed`
    // are the run's searches and those the app follows in its storefront.
    void addLosses(const QStringList& followed, const LatestRank& latestRank);

    // What the coverage losses are counted from, read on the user-interface thread as plain
    // values: the followed searches' parts and the app's rank points.
    struct LossInputs {
        FollowedSearchParts searches;
        QList<RankPoint> points;
        QString storefront;
    };
    static LossInputs gatherLosses(const TrackedApp& app, const AnalysisRun& run,
                                   const RankTracker& ranks);
    // The coverage losses from those; reads only the inputs, so it may run on any thread.
    void countLosses(const LossInputs& inputs);

    // All three steps at once.
    static PlanModel build(const TrackedApp& app, const AnalysisRun& run,
                           const QList<KeywordRow>& rows, const UserDefaults& defaults,
                           const QStringList& followed, const LatestRank& latestRank);

    static QList<CoverageLoss> coverageLosses(const ListingState& live,
                                              const ListingState& planned,
                                              const QStringList& followed,
                                              const LatestRank& latestRank);
};

} // namespace vantora
