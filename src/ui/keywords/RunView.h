#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include "app/RunTab.h"
#include "app/ScreenContext.h"

class QVBoxLayout;

namespace vantora {

class AnalysisRun;
class ModelContext;
class RunRows;
class TrackedApp;

// The body of an app's page for one run: the Plan, the Keywords table or the competitor list,
// as the window's section says. A run whose searches are not yet in memory shows its loading
// state while they are read and scored off this thread; the screen follows, or, when the store
// cannot be read, the reason. The first time a run is shown it ticks its good searches once.
class RunView : public QWidget {
    Q_OBJECT

public:
    RunView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
            std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);
    ~RunView() override;

    // The screen shown now; null while the run's searches are read.
    QWidget* screen() const { return m_screen; }
    // Whether the run's searches are still being read.
    bool isLoading() const { return m_state != nullptr && !m_failed; }
    // Whether the run's searches could not be read, so the page says why instead.
    bool hasFailed() const { return m_failed; }

    // The screen a section shows: Keywords and Competitors their own, every other the Plan.
    static RunTab screenFor(RunTab section);

signals:
    // The run's searches are read, the section's screen is shown and the first ticks are made.
    void loaded();

private:
    static QCoro::Task<void> readRows(QPointer<RunView> view, std::shared_ptr<RunRows> rows,
                                      ModelContext& context);
    void showFailure(const QString& reason);
    // Ticks the run's good searches the first time it is shown; a page gone before ticks none.
    void firstTicks();
    void followSection();

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    std::shared_ptr<RunRows> m_rows;
    QVBoxLayout* m_column;
    // The loading or failure state shown instead of a screen.
    QWidget* m_state = nullptr;
    bool m_failed = false;
    QWidget* m_screen = nullptr;
    RunTab m_shown = RunTab::Plan;
};

} // namespace vantora
