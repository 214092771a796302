#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/shell/PlaceholderPage.h"

// Performance, revenue and rank tracking.

namespace vantora {

QWidget* ScreenFactory::rankingsSection(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Rankings"), parent);
}

QWidget* ScreenFactory::performanceSection(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Performance"), parent);
}

QWidget* ScreenFactory::revenueSection(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Revenue"), parent);
}

QWidget* ScreenFactory::trackingSection(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Tracking"), parent);
}

QDialog* ScreenFactory::followSearchesSheet(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return placeholderSheet(QStringLiteral("Add Searches"), parent);
}

} // namespace vantora
