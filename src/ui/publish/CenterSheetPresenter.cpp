/*
 * Compares the id the center holds with the one last handled, m_shown, and swaps the sheet only
 * when they differ. Derived classes supply the id and the sheet; start() is left to them because
 * virtual calls from this constructor would not reach their overrides.
 */
#include "ui/publish/CenterSheetPresenter.h"

#include <QDialog>
#include <QWidget>

#include "app/AppServices.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/PublishCenter.h"
#include "ui/kit/BufferWarmup.h"
#include "ui/publish/SheetPresenting.h"

namespace vantora {

CenterSheetPresenter::CenterSheetPresenter(ScreenContext context, QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_window(window) {
    connect(&m_context.services.publishCenter(), &Observable::changed, this,
            &CenterSheetPresenter::centerChanged);
    m_context.services.store().mainContext().onChangeOf<TrackedApp>(
        this, [this] { appsChanged(); });
}

CenterSheetPresenter::~CenterSheetPresenter() {
    closeSheet();
}

void CenterSheetPresenter::start() {
    m_shown = currentId();
    if (m_shown) {
        openSheet();
    }
}

void CenterSheetPresenter::centerChanged() {
    const std::optional<QUuid> id = currentId();
    if (id == m_shown) {
        return;
    }
    m_shown = id;
    closeSheet();
    if (!id) {
        return;
    }
    arrived();
    openSheet();
}

void CenterSheetPresenter::appsChanged() {
    // m_sheetHasApp records whether the app was found at opening, so a sheet already opened
    // without its app is not replaced on later changes.
    if (m_sheet && m_sheetHasApp && !SheetPresenting::findApp(m_context, currentAppId())) {
        closeSheet();
        openSheet();
    }
}

void CenterSheetPresenter::openSheet() {
    if (!m_window) {
        return;
    }
    m_sheetHasApp = SheetPresenting::findApp(m_context, currentAppId()) != nullptr;
    QDialog* sheet = makeSheet(m_window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    // A sheet closed or replaced before its buffer is ready never shows.
    BufferWarmup::thenShow(sheet, [self = QPointer(this), sheet = QPointer(sheet)] {
        if (self && sheet && self->m_sheet == sheet) {
            sheet->open();
        }
    });
}

void CenterSheetPresenter::closeSheet() {
    if (QDialog* sheet = m_sheet) {
        // Cleared first, so that a warm-up callback still pending no longer matches and leaves the
        // dropped sheet closed.
        m_sheet = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
}

} // namespace vantora
