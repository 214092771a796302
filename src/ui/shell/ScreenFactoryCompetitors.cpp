#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/shell/PlaceholderPage.h"

// Competitors and their reviews.

namespace vantora {

QWidget* ScreenFactory::competitorsTab(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Competitors"), parent);
}

QWidget* ScreenFactory::competitorInspector(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Competitor"), parent);
}

} // namespace vantora
