/*
 * Builds the publish card and the presenters for the review and options sheets. The card comes
 * with a function through which the Plan page passes in its planned change, and the card's export
 * request leads to the save dialog. The presenters are plain objects, not widgets.
 */
#include "ui/shell/ScreenFactory.h"

#include <QDialog>
#include <QPointer>

#include "ui/publish/OptionsPresenter.h"
#include "ui/publish/PublishCard.h"
#include "ui/publish/PublishReviewPresenter.h"
#include "ui/shell/FactoryParts.h"
#include "ui/shell/PlanExportDialog.h"

// Publishing: the Plan page's publish card, whose plan export the shell's commands save, and
// the presenters of the review and options sheets.

namespace vantora {

ScreenParts::PublishPart FactoryParts::publishCard(ScreenContext context,
                                                   std::shared_ptr<AnalysisRun> run,
                                                   std::shared_ptr<TrackedApp> app,
                                                   QWidget* parent) const {
    // The run and the app are given away here and must not be used below; the export closure takes
    // both of its objects from the signal instead.
    auto* card = new PublishCard(context, std::move(run), std::move(app), parent);
    QObject::connect(card, &PublishCard::planExportRequested, card,
                     [card, &services = context.services](const auto& exported, const auto& ofRun) {
                         // The card's window is asked for at the time of the export, since the
                         // card may be placed in its window after this call.
                         PlanExportDialog::open(services, card->window(), exported, ofRun);
                     });
    // Guards the returned function, which the page may still call after the card is destroyed.
    const QPointer<PublishCard> shown(card);
    return {card, [shown](const LocaleChange& change, const QStringList& subtitleIdeas) {
                if (shown) {
                    shown->setPlanChange(change, subtitleIdeas);
                }
            }};
}

QObject* ScreenFactory::publishReviewPresenter(ScreenContext context, QWidget* window) {
    return new PublishReviewPresenter(context, window);
}

QObject* ScreenFactory::optionsPresenter(ScreenContext context, QWidget* window) {
    return new OptionsPresenter(context, window);
}

} // namespace vantora
