#include "ui/keywords/RunView.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "ui/keywords/KeywordsListView.h"
#include "ui/keywords/RunTicks.h"
#include "ui/plan/PlanView.h"
#include "ui/shell/ScreenFactory.h"

namespace vantora {

RunView::RunView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                 std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    setAccessibleName(QStringLiteral("Run"));
    connect(&m_context.window, &Observable::changed, this, &RunView::followSection);
    followSection();
    // The first ticks run once the page is on screen; a page gone before then ticks nothing.
    QTimer::singleShot(0, this, [this] { RunTicks::applyFirstTicks(*m_run); });
}

RunTab RunView::screenFor(RunTab section) {
    if (section == RunTab::Keywords || section == RunTab::Competitors) {
        return section;
    }
    return RunTab::Plan;
}

void RunView::followSection() {
    const RunTab wanted = screenFor(m_context.window.section());
    if (m_screen && wanted == m_shown) {
        return;
    }
    if (m_screen) {
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_shown = wanted;
    switch (wanted) {
    case RunTab::Keywords:
        m_screen = new KeywordsListView(m_context, m_run, m_app);
        break;
    case RunTab::Competitors:
        m_screen = ScreenFactory::competitorsTab(m_context, m_run, m_app, nullptr);
        break;
    default:
        m_screen = new PlanView(m_context, m_run, m_app);
        break;
    }
    m_column->addWidget(m_screen);
}

} // namespace vantora
