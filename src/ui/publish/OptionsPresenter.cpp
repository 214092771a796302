/*
 * Turns the publish center's current presentation into a sheet over one window. The id and app id
 * are read from the center at each call, makeSheet() builds the options sheet or, when the app
 * can't be found, the missing-app sheet, and both sheets end the request by clearing the center's
 * presentation.
 */
#include "ui/publish/OptionsPresenter.h"

#include "app/AppServices.h"
#include "model/TrackedApp.h"
#include "publish/PublishCenter.h"
#include "ui/publish/MissingAppSheet.h"
#include "ui/publish/PresentedOptionsSheet.h"
#include "ui/publish/SheetPresenting.h"

namespace vantora {

OptionsPresenter::OptionsPresenter(ScreenContext context, QWidget* window)
    : CenterSheetPresenter(context, window) {
    // Runs in this constructor's body because a virtual call made from the base constructor could
    // not reach the overrides below.
    start();
}

std::optional<QUuid> OptionsPresenter::currentId() const {
    const std::optional<OptionsPresentation>& presentation =
        m_context.services.publishCenter().presentation();
    return presentation ? std::optional(presentation->id) : std::nullopt;
}

QDialog* OptionsPresenter::makeSheet(QWidget* window) {
    PublishCenter& center = m_context.services.publishCenter();
    // Dereferenced without a check, so the center must hold a presentation when a sheet is made.
    // The copy stays whole if the center's own is cleared later.
    const OptionsPresentation presentation = *center.presentation();
    if (const std::shared_ptr<TrackedApp> app =
            SheetPresenting::findApp(m_context, presentation.appId)) {
        return new PresentedOptionsSheet(center, presentation, app, window);
    }
    auto* missing = new MissingAppSheet(window);
    connect(missing, &MissingAppSheet::dismissed, missing,
            [&center] { center.setPresentation(std::nullopt); });
    return missing;
}

void OptionsPresenter::arrived() {
    const std::optional<OptionsPresentation>& presentation =
        m_context.services.publishCenter().presentation();
    // Options for an app that is gone move nothing; their sheet says so.
    if (presentation && SheetPresenting::findApp(m_context, presentation->appId)) {
        SheetPresenting::bringForward(m_context, m_window, presentation->appId,
                                      presentation->storefront);
    }
}

QString OptionsPresenter::currentAppId() const {
    const auto& shown = m_context.services.publishCenter().presentation();
    return shown ? shown->appId : QString();
}

} // namespace vantora
