#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/competitors/CompetitorInspector.h"
#include "ui/competitors/CompetitorsView.h"
#include "ui/shell/PlaceholderPage.h"

// Competitors and their reviews.

namespace vantora {

QWidget* ScreenFactory::competitorsTab(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                       std::shared_ptr<TrackedApp> app, QWidget* parent) {
    if (!run || !app) {
        return new PlaceholderPage(QStringLiteral("Competitors"), parent);
    }
    return new CompetitorsView(context, std::move(run), std::move(app), parent);
}

QWidget* ScreenFactory::competitorInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                            std::shared_ptr<TrackedApp> app, QWidget* parent) {
    if (!run || !app) {
        return new PlaceholderPage(QStringLiteral("Competitor"), parent);
    }
    return new CompetitorInspector(context, std::move(run), std::move(app), parent);
}

} // namespace vantora
