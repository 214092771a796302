/*
 * Keeps one child widget in step with the window's competitor selection: a detail page when the
 * selected id resolves to an entry, otherwise an empty state. Selection changes and changes of the
 * run's tab state both lead to the same method, which looks up the entry, compares its id with the
 * one on show and swaps the widget if they differ.
 */
#include "ui/competitors/CompetitorInspector.h"

#include <QVBoxLayout>

#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "ui/competitors/CompetitorDetailView.h"
#include "ui/competitors/CompetitorsTabState.h"
#include "ui/kit/InspectorEmptyState.h"
#include "platform/RefreshLog.h"

namespace vantora {

CompetitorInspector::CompetitorInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                         std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // From here on the code reads m_run, since the run parameter has been moved from.
    m_context.window.onChangeOf(WindowModel::CompetitorSelection, this, [this] { follow(); });
    // The other apps arrive later; a selection among them finds its entry then.
    connect(&CompetitorsTabState::forRun(m_context.window, m_run->id()), &Observable::changed, this,
            &CompetitorInspector::follow);
    follow();
}

CompetitorDetailView* CompetitorInspector::page() const {
    return m_page;
}

// Without a tab state for the run, the lookup falls back to the run's stored entries. A selected
// id found in neither place counts as no selection.
void CompetitorInspector::follow() {
    logRefresh(*this);
    const std::optional<QString> selected = m_context.window.competitorSelection();
    std::optional<CompetitorEntry> entry;
    if (selected) {
        if (CompetitorsTabState* state = CompetitorsTabState::find(m_context.window, m_run->id())) {
            entry = state->entryFor(*m_run, *selected);
        } else {
            for (const CompetitorEntry& stored : CompetitorEntry::entries(*m_run)) {
                if (stored.id == *selected) {
                    entry = stored;
                    break;
                }
            }
        }
    }
    const QString id = entry ? entry->id : QString();
    // An unchanged id keeps the current page and whatever it has loaded. The m_shown test matters
    // on the first call, when an empty id equals the initial m_shownId but no widget exists yet.
    if (m_shown && id == m_shownId) {
        return;
    }
    m_shownId = id;
    if (m_shown) {
        layout()->removeWidget(m_shown);
        // Deletion waits for the event loop, so code of the old page still on the call stack can
        // finish.
        m_shown->deleteLater();
    }
    if (entry) {
        m_page = new CompetitorDetailView(m_context, m_run, m_app, *entry, this);
        m_shown = m_page;
    } else {
        m_page = nullptr;
        m_shown = new InspectorEmptyState(QStringLiteral("No Competitor Selected"),
                                          QStringLiteral("Select one to see its App Store facts, "
                                                         "where it ranks against you, and what "
                                                         "its users say."),
                                          QStringLiteral("person.2"), this);
    }
    layout()->addWidget(m_shown);
}

} // namespace vantora
