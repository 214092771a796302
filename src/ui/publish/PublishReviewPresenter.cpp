#include "ui/publish/PublishReviewPresenter.h"

#include <QWidget>

#include "app/AppServices.h"
#include "model/TrackedApp.h"
#include "publish/PublishCenter.h"
#include "ui/publish/MissingAppSheet.h"
#include "ui/publish/PublishReviewModel.h"
#include "ui/publish/PublishReviewSheet.h"
#include "ui/publish/ReviewPlans.h"
#include "ui/publish/SheetPresenting.h"

namespace vantora {

PublishReviewPresenter::PublishReviewPresenter(ScreenContext context, QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_window(window) {
    PublishCenter& center = m_context.services.publishCenter();
    connect(&center, &Observable::changed, this, &PublishReviewPresenter::requestChanged);
    // A request already waiting is shown, but only a new one moves the window.
    if (center.reviewRequest()) {
        m_shown = center.reviewRequest()->id;
        openSheet();
    }
}

PublishReviewPresenter::~PublishReviewPresenter() {
    closeSheet();
}

void PublishReviewPresenter::requestChanged() {
    const std::optional<ReviewRequest>& request =
        m_context.services.publishCenter().reviewRequest();
    const std::optional<QUuid> id = request ? std::optional(request->id) : std::nullopt;
    if (id == m_shown) {
        return;
    }
    m_shown = id;
    closeSheet();
    if (!id) {
        return;
    }
    bringForward();
    openSheet();
}

void PublishReviewPresenter::openSheet() {
    if (!m_window) {
        return;
    }
    PublishCenter& center = m_context.services.publishCenter();
    const ReviewRequest request = *center.reviewRequest();
    QDialog* sheet = nullptr;
    if (const std::shared_ptr<TrackedApp> app = SheetPresenting::findApp(m_context, request.appId)) {
        auto* model = new PublishReviewModel(request, app, center, &m_context.services.analysis(),
                                             ReviewPlans::source(m_context.services));
        sheet = new PublishReviewSheet(model, m_window);
    } else {
        sheet = new MissingAppSheet([&center] { center.setReviewRequest(std::nullopt); },
                                    m_window);
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

void PublishReviewPresenter::closeSheet() {
    if (QDialog* sheet = m_sheet) {
        m_sheet = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
}

void PublishReviewPresenter::bringForward() {
    const std::optional<ReviewRequest>& request =
        m_context.services.publishCenter().reviewRequest();
    if (request && request->source == PublishSource::mcp) {
        SheetPresenting::bringForward(m_context, m_window, request->appId, request->storefront);
    }
}

} // namespace vantora
