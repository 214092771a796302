#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "app/ScreenContext.h"

namespace vantora {

class AnalysisRun;
class CompetitorDetailView;
class TrackedApp;

// The inspector of a run's page while competitors are shown: the page of the window's
// selected competitor, made anew for each competitor, or an empty state without one.
class CompetitorInspector : public QWidget {
    Q_OBJECT

public:
    CompetitorInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                        std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    CompetitorDetailView* page() const;

private:
    void follow();

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    QPointer<CompetitorDetailView> m_page;
    QPointer<QWidget> m_shown;
    QString m_shownId;
};

} // namespace vantora
