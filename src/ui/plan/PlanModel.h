#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "plan/CoverageLoss.h"
#include "plan/KeywordPlan.h"
#include "plan/KeywordRow.h"
#include "plan/ListingState.h"
#include "plan/LocaleChange.h"
#include "plan/LiveFieldReview.h"
#include "plan/SubtitleAdvisor.h"
#include "plan/SubtitleDiagnosis.h"

namespace vantora {

class AnalysisRun;
class ListingSnapshot;
class TrackedApp;
class UserDefaults;

// A subtitle written to a version that is not live yet.
struct PendingSubtitle {
    QString subtitle;
    QString version;

    bool operator==(const PendingSubtitle& other) const = default;
};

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

    // `followed` are the run's searches and those the app follows in its storefront.
    static PlanModel build(const TrackedApp& app, const AnalysisRun& run,
                           const QList<KeywordRow>& rows, const UserDefaults& defaults,
                           const QStringList& followed, const LatestRank& latestRank);

    static std::optional<PendingSubtitle> pendingSubtitle(const TrackedApp& app,
                                                          const QString& storefront,
                                                          const QString& current);
    static QList<CoverageLoss> coverageLosses(const ListingState& live,
                                              const ListingState& planned,
                                              const QStringList& followed,
                                              const LatestRank& latestRank);
};

// The user-defaults key of the fill switch.
inline constexpr char16_t fillKeywordFieldKey[] = u"settings.fillKeywordField";

} // namespace vantora
