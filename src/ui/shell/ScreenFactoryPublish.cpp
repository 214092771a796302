#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/publish/OptionsPresenter.h"
#include "ui/publish/PublishCard.h"
#include "ui/publish/PublishReviewPresenter.h"

// Publishing: the Plan page's publish card and the presenters of the review and options sheets.

namespace vantora {

QWidget* ScreenFactory::publishCard(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                    std::shared_ptr<TrackedApp> app, QWidget* parent) {
    return new PublishCard(context, std::move(run), std::move(app), parent);
}

void ScreenFactory::setPublishPlanChange(QWidget* card, const LocaleChange& change) {
    if (auto* publish = qobject_cast<PublishCard*>(card)) {
        publish->setPlanChange(change);
    }
}

QObject* ScreenFactory::publishReviewPresenter(ScreenContext context, QWidget* window) {
    return new PublishReviewPresenter(context, window);
}

QObject* ScreenFactory::optionsPresenter(ScreenContext context, QWidget* window) {
    return new OptionsPresenter(context, window);
}

} // namespace vantora
