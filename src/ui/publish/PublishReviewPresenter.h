#pragma once

#include "ui/publish/CenterSheetPresenter.h"

namespace vantora {

// Opens the publish review over its window while the publish center holds a review request;
// an assistant's request also brings the app's Plan forward.
class PublishReviewPresenter : public CenterSheetPresenter {
    Q_OBJECT

public:
    PublishReviewPresenter(ScreenContext context, QWidget* window);

protected:
    std::optional<QUuid> currentId() const override;
    QDialog* makeSheet(QWidget* window) override;
    void arrived() override;
    QString currentAppId() const override;
};

} // namespace vantora
