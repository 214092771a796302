#pragma once

#include <memory>

#include <QWidget>

#include "app/RunTab.h"
#include "app/ScreenContext.h"

class QVBoxLayout;

namespace vantora {

class AnalysisRun;
class TrackedApp;

// The body of an app's page for one run: the Plan, the Keywords table or the competitor list,
// as the window's section says. The first time a run is shown it ticks its good searches once.
class RunView : public QWidget {
    Q_OBJECT

public:
    RunView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
            std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    // The screen shown now.
    QWidget* screen() const { return m_screen; }

    // The screen a section shows: Keywords and Competitors their own, every other the Plan.
    static RunTab screenFor(RunTab section);

private:
    void followSection();

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    QVBoxLayout* m_column;
    QWidget* m_screen = nullptr;
    RunTab m_shown = RunTab::Plan;
};

} // namespace vantora
