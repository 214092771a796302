/*
 * Shows one run's page, making its screen at once when the rows are in memory and otherwise after
 * a background read. Both paths end in followSection, which builds the screen for the window's
 * section, and then firstTicks, which announces the page as loaded. A failed read ends in a
 * message instead. While m_state is set, followSection builds nothing, so a section change during
 * loading takes effect only when the read ends.
 */
#include "ui/keywords/RunView.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/ScreenParts.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "analysis/RunRows.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/kit/ShownWhole.h"
#include "ui/keywords/KeywordsListView.h"
#include "ui/keywords/RunTicks.h"
#include "ui/kit/CenteredState.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/Hue.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/WidgetDiscard.h"
#include "platform/RefreshLog.h"

namespace vantora {

RunView::RunView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                 std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_rows(RunRows::of(m_run))
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    setAccessibleName(QStringLiteral("Run"));
    m_context.window.onChangeOf(WindowModel::Section, this, [this] { followSection(); });
    ModelContext& store = m_context.services.store().mainContext();
    // The result is dropped: the call is made so that rows not due to be read aside are there for
    // the check below.
    if (!m_rows->isRead() && !m_rows->readsAside(store)) {
        m_rows->rows();
    }
    if (m_rows->hasRows()) {
        // A small run, or one another view holds the rows of (perhaps as they were while a
        // worker scores a change): the screen is made at once, and the first ticks follow once
        // the page is on screen.
        followSection();
        // With this page as its context, the timer does nothing if the page is destroyed first.
        QTimer::singleShot(0, this, &RunView::firstTicks);
        return;
    }
    auto* spinner = new MiniSpinner(16);
    spinner->setAccessibleName(QStringLiteral("Loading"));
    m_state = new CenteredState(spinner);
    m_column->addWidget(m_state);
    ShownWhole::setWaiting(*this, true);
    fireAndForget(readRows(QPointer<RunView>(this), m_rows, store));
}

RunView::~RunView() = default;

RunTab RunView::screenFor(RunTab section) {
    if (section == RunTab::Keywords || section == RunTab::Competitors) {
        return section;
    }
    return RunTab::Plan;
}

// Static, with a guarded pointer and its own share of the rows, because the page can be destroyed
// during the wait; the view is touched only after the null check.
QCoro::Task<void> RunView::readRows(QPointer<RunView> view, std::shared_ptr<RunRows> rows,
                                    ModelContext& context) {
    std::optional<QString> failure;
    try {
        if (!co_await rows->readInBackground(context)) {
            failure = context.damage();
        }
    } catch (const Error& error) {
        failure = error.message();
    }
    if (view.isNull()) {
        co_return;
    }
    ShownWhole::setWaiting(*view, false);
    if (failure) {
        view->showFailure(*failure);
        co_return;
    }
    discardWidget(view->m_state);
    // Must be cleared before followSection, which would otherwise return without making a screen.
    view->m_state = nullptr;
    view->followSection();
    view->firstTicks();
}

// The page keeps no screen of a run it could not read: the reason stands in its place, and
// nothing is ticked.
void RunView::showFailure(const QString& reason) {
    discardWidget(m_state);
    // The state widget stays set after a failure, so this flag is what tells failure from loading.
    m_failed = true;
    m_state = new CenteredState(
        new EmptyStateView(QStringLiteral("Could not read this analysis"), reason,
                           EmptyStateView::Look{QStringLiteral("exclamationmark.triangle"),
                                                hueSolid(Hue::warning), 72, false}));
    m_column->addWidget(m_state);
}

void RunView::firstTicks() {
    RunTicks::applyFirstTicks(*m_run, m_rows->rows());
    // Emitted even when the run already had its ticks and none were applied.
    emit loaded();
}

void RunView::followSection() {
    logRefresh(*this);
    if (m_state != nullptr) {
        return;
    }
    const RunTab wanted = screenFor(m_context.window.section());
    // The shown tab starts as Plan, so without the screen check a first Plan would never be built.
    // Two sections that both map to Plan keep the same screen.
    if (m_screen && wanted == m_shown) {
        return;
    }
    if (m_screen) {
        // Deletion waits for the event loop, so the old screen is hidden now to keep it from
        // sharing the column with the new one.
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_shown = wanted;
    switch (wanted) {
    case RunTab::Keywords:
        m_screen = new KeywordsListView(m_context, m_run, m_app);
        break;
    case RunTab::Competitors:
        m_screen = m_context.parts.competitorsTab(m_context, m_run, m_app, nullptr);
        break;
    default:
        m_screen = m_context.parts.planPage(m_context, m_run, m_app, nullptr);
        break;
    }
    m_column->addWidget(m_screen);
}

} // namespace vantora
