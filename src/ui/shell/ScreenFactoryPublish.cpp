#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/shell/PlaceholderPage.h"

// Publishing: the Plan page's publish card and the presenters of the review and options sheets.

namespace vantora {

QWidget* ScreenFactory::publishCard(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Publish"), parent);
}

QObject* ScreenFactory::publishReviewPresenter(ScreenContext, QWidget*) {
    return nullptr;
}

QObject* ScreenFactory::optionsPresenter(ScreenContext, QWidget*) {
    return nullptr;
}

} // namespace vantora
