#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "model/Listing.h"
#include "plan/KeywordPlan.h"
#include "plan/KeywordRow.h"
#include "plan/SubtitleAdvisor.h"

namespace vantora {

class AnalysisRun;
class ListingSnapshot;
class TrackedApp;
class UserDefaults;

// The Plan of one run, put together in this one place for the Plan page, the exported document
// and the assistant alike: the title, the subtitles, the candidate pool, the live keyword field
// and the fill switch are gathered here only, so no two of them can show a different Plan for
// the same app, run and settings.
struct RunPlan {
    // The lowest candidate-pool score offered to the plan.
    static constexpr double poolThreshold = 45;
    // The longest and the most subtitles proposed.
    static constexpr qsizetype proposalLength = 30;
    static constexpr qsizetype proposalCount = 3;

    QString storefront;
    // The live name in the storefront, else the name the run's listing was judged with.
    QString title;
    QString currentSubtitle;
    // The subtitle the Plan is built around.
    QString planSubtitle;
    bool fill = true;
    // The app's live listing in the storefront, when it has one.
    std::shared_ptr<ListingSnapshot> live;
    // Proposed subtitles other than the current one, best first.
    QList<SubtitleAdvisor::Proposal> proposals;
    KeywordPlan plan;

    // What a Plan is made from, read from the app, the run and the settings on the user-interface
    // thread; plain values that any thread may then make the Plan from.
    struct Inputs {
        QString storefront;
        QString title;
        QString currentSubtitle;
        QString planSubtitle;
        bool fill = true;
        std::shared_ptr<ListingSnapshot> live;
        // The run's listing under the title and the Plan subtitle.
        Listing listing;
        QList<KeywordRow> rows;
        // The run's further searches as (text, score), less those the user removed; make()
        // leaves out those that are rows.
        QList<std::pair<QString, double>> pool;
        QString liveKeywords;
    };

    // The inputs of the Plan of the run from its rows (KeywordRow::rows of the run, possibly
    // with newer ticks) and the fill switch in `defaults`. The Plan is built around `subtitle`
    // when given, else around PlanSubtitleChoice's subtitle; proposals always start from the
    // current one. None when the run's listing does not read. Reads models: user-interface
    // thread only.
    static std::optional<Inputs> inputs(const TrackedApp& app, const AnalysisRun& run,
                                        const QList<KeywordRow>& rows,
                                        const UserDefaults& defaults,
                                        const std::optional<QString>& subtitle = std::nullopt);

    // The Plan of the inputs; reads nothing else, so it may run on any thread.
    static RunPlan make(const Inputs& inputs);

    // The Plan of the run at once: make() of inputs().
    static std::optional<RunPlan> build(const TrackedApp& app, const AnalysisRun& run,
                                        const QList<KeywordRow>& rows,
                                        const UserDefaults& defaults,
                                        const std::optional<QString>& subtitle = std::nullopt);

    bool operator==(const RunPlan& other) const = default;
};

} // namespace vantora
