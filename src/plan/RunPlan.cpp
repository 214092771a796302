/*
 * Makes a Plan in two steps: inputs() copies what is needed from the app, the run and the
 * settings, and make() turns those values into subtitle proposals and a keyword plan. build() runs
 * both in turn and returns none when inputs() does. The candidate pool is filtered along the way,
 * first by the user's removals and then, in make(), by the run's own rows.
 */
#include "plan/RunPlan.h"

#include <QSet>

#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "plan/FillKeywordField.h"
#include "plan/PlanSubtitleChoice.h"
#include "plan/PoolExclusions.h"
#include "platform/TextForms.h"

namespace vantora {

std::optional<RunPlan::Inputs> RunPlan::inputs(const TrackedApp& app, const AnalysisRun& run,
                                               const QList<KeywordRow>& rows,
                                               const UserDefaults& defaults,
                                               const std::optional<QString>& subtitle) {
    std::optional<Listing> listing = run.listing();
    if (!listing) {
        return std::nullopt;
    }
    Inputs in;
    in.storefront = run.storefront();
    const QString& storefront = in.storefront;
    in.currentSubtitle = app.subtitle(storefront);
    in.title = app.liveName(storefront).value_or(listing->name);
    // A subtitle given by the caller wins outright, and the stored choice is then not even asked.
    // When neither names one, the line below falls back to the current subtitle.
    const std::optional<QString> planSubtitle =
        subtitle ? subtitle : PlanSubtitleChoice::of(app, storefront, defaults).chosen();
    in.planSubtitle = planSubtitle.value_or(in.currentSubtitle);
    in.fill = fillKeywordFieldSetting(defaults);
    in.live = app.liveSnapshot(storefront);
    // An app without a live snapshot is planned as if its keyword field were empty.
    in.liveKeywords = in.live ? in.live->keywords() : QString();
    // The listing is moved from here, so the title above has to take its fallback name first. The
    // two lines that follow then replace the name and subtitle the run was stored with.
    in.listing = std::move(*listing);
    in.listing.name = in.title;
    in.listing.subtitle = in.planSubtitle;
    in.rows = rows;
    // Only the searches the user removed are left out here; leaving out the run's own rows
    // folds every row's text, which make() does off this thread.
    for (const auto& entry : run.pool(poolThreshold, poolExclusions(app, storefront, {}))) {
        in.pool.append({entry.text, entry.score});
    }
    return in;
}

namespace {

// The pool less the searches that are rows of the run, compared as AnalysisRun::pool compares.
QList<std::pair<QString, double>> withoutRows(const QList<std::pair<QString, double>>& pool,
                                              const QList<KeywordRow>& rows) {
    // With nothing to filter, the cost of folding every row is saved.
    if (pool.isEmpty()) {
        return pool;
    }
    QSet<QString> own;
    own.reserve(rows.size());
    for (const KeywordRow& row : rows) {
        own.insert(row.text.toLower());
    }
    QList<std::pair<QString, double>> kept;
    kept.reserve(pool.size());
    for (const auto& entry : pool) {
        const QString folded = entry.first.toLower();
        // Row texts are only lower-cased, while a pool text is tried both as it stands and with
        // its whitespace collapsed. A pool entry "Photo  Editor" with two spaces is thus dropped
        // when a row reads "photo editor".
        if (!own.contains(folded) && !own.contains(TextForms::collapseWhitespace(folded))) {
            kept.append(entry);
        }
    }
    return kept;
}

} // namespace

RunPlan RunPlan::make(const Inputs& in) {
    RunPlan result;
    result.storefront = in.storefront;
    result.title = in.title;
    result.currentSubtitle = in.currentSubtitle;
    result.planSubtitle = in.planSubtitle;
    result.fill = in.fill;
    result.live = in.live;
    for (SubtitleAdvisor::Proposal& proposal :
         SubtitleAdvisor::propose(in.rows, in.title, in.currentSubtitle, proposalLength,
                                  proposalCount)) {
        // A proposal that differs from the current subtitle in letter case alone offers no change.
        // It is dropped after the advisor has applied its limit, so three proposals with one such
        // match leave two.
        if (proposal.text.compare(in.currentSubtitle, Qt::CaseInsensitive) != 0) {
            result.proposals.append(std::move(proposal));
        }
    }
    result.plan = KeywordPlan::build(in.rows, in.listing, in.fill, withoutRows(in.pool, in.rows),
                                     in.liveKeywords);
    return result;
}

// Does all the work on the calling thread, which has to be the user-interface thread because
// inputs() reads the models.
std::optional<RunPlan> RunPlan::build(const TrackedApp& app, const AnalysisRun& run,
                                      const QList<KeywordRow>& rows,
                                      const UserDefaults& defaults,
                                      const std::optional<QString>& subtitle) {
    const std::optional<Inputs> in = inputs(app, run, rows, defaults, subtitle);
    if (!in) {
        return std::nullopt;
    }
    return make(*in);
}

} // namespace vantora
