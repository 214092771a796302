#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/shell/PlaceholderPage.h"

// The Plan and keyword screens of a run.

namespace vantora {

QWidget* ScreenFactory::runSection(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Plan"), parent);
}

QWidget* ScreenFactory::noPlanSection(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("No Plan"), parent);
}

QWidget* ScreenFactory::analysisProgress(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Analysing"), parent);
}

QWidget* ScreenFactory::keywordInspector(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Keyword"), parent);
}

QDialog* ScreenFactory::addSearchesSheet(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return placeholderSheet(QStringLiteral("Add Searches"), parent);
}

} // namespace vantora
