#include "ui/publish/OptionsPresenter.h"

#include <QWidget>

#include "app/AppServices.h"
#include "model/TrackedApp.h"
#include "publish/PublishCenter.h"
#include "ui/publish/MissingAppSheet.h"
#include "ui/publish/PresentedOptionsSheet.h"
#include "ui/publish/SheetPresenting.h"

namespace vantora {

OptionsPresenter::OptionsPresenter(ScreenContext context, QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_window(window) {
    PublishCenter& center = m_context.services.publishCenter();
    connect(&center, &Observable::changed, this, &OptionsPresenter::presentationChanged);
    // Options already waiting are shown, but only new ones move the window.
    if (center.presentation()) {
        m_shown = center.presentation()->id;
        openSheet();
    }
}

OptionsPresenter::~OptionsPresenter() {
    closeSheet();
}

void OptionsPresenter::presentationChanged() {
    const std::optional<OptionsPresentation>& presentation =
        m_context.services.publishCenter().presentation();
    const std::optional<QUuid> id =
        presentation ? std::optional(presentation->id) : std::nullopt;
    if (id == m_shown) {
        return;
    }
    m_shown = id;
    closeSheet();
    if (!presentation) {
        return;
    }
    if (SheetPresenting::findApp(m_context, presentation->appId)) {
        SheetPresenting::bringForward(m_context, m_window, presentation->appId,
                                      presentation->storefront);
    }
    openSheet();
}

void OptionsPresenter::openSheet() {
    if (!m_window) {
        return;
    }
    PublishCenter& center = m_context.services.publishCenter();
    const OptionsPresentation presentation = *center.presentation();
    QDialog* sheet = nullptr;
    if (const std::shared_ptr<TrackedApp> app =
            SheetPresenting::findApp(m_context, presentation.appId)) {
        sheet = new PresentedOptionsSheet(center, presentation, app, m_window);
    } else {
        sheet = new MissingAppSheet([&center] { center.setPresentation(std::nullopt); }, m_window);
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

void OptionsPresenter::closeSheet() {
    if (QDialog* sheet = m_sheet) {
        m_sheet = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
}

} // namespace vantora
