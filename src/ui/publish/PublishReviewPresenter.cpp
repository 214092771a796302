/*
 * Feeds the sheet-presenting base from the publish center's review request: the request's id says
 * which review is current, and its app decides between the review sheet and a notice that the app
 * is missing. No request is stored here; the methods read the center again when called.
 */
#include "ui/publish/PublishReviewPresenter.h"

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
    : CenterSheetPresenter(context, window) {
    // Started from this constructor because virtual calls made in the base constructor would not
    // reach the overrides below.
    start();
}

std::optional<QUuid> PublishReviewPresenter::currentId() const {
    const std::optional<ReviewRequest>& request =
        m_context.services.publishCenter().reviewRequest();
    return request ? std::optional(request->id) : std::nullopt;
}

QDialog* PublishReviewPresenter::makeSheet(QWidget* window) {
    PublishCenter& center = m_context.services.publishCenter();
    // Requires a held request, as the optional is dereferenced unchecked. The copy stays valid if
    // the center's request is replaced.
    const ReviewRequest request = *center.reviewRequest();
    if (const std::shared_ptr<TrackedApp> app = SheetPresenting::findApp(m_context, request.appId)) {
        auto* model = new PublishReviewModel(request, app, center, &m_context.services.analysis(),
                                             ReviewPlans::source(m_context.services));
        return new PublishReviewSheet(model, window);
    }
    auto* missing = new MissingAppSheet(window);
    // Without a model there is no close() to end the review, so dismissing the notice clears the
    // request itself.
    connect(missing, &MissingAppSheet::dismissed, missing,
            [&center] { center.setReviewRequest(std::nullopt); });
    return missing;
}

void PublishReviewPresenter::arrived() {
    const std::optional<ReviewRequest>& request =
        m_context.services.publishCenter().reviewRequest();
    if (request && request->source == PublishSource::mcp) {
        SheetPresenting::bringForward(m_context, m_window, request->appId, request->storefront);
    }
}

QString PublishReviewPresenter::currentAppId() const {
    const auto& shown = m_context.services.publishCenter().reviewRequest();
    return shown ? shown->appId : QString();
}

} // namespace vantora
