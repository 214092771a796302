#pragma once

#include "ui/publish/CenterSheetPresenter.h"

namespace vantora {

// Shows the assistant's options over its window while the publish center holds them; new
// options also bring their app's Plan forward.
class OptionsPresenter : public CenterSheetPresenter {
    Q_OBJECT

public:
    OptionsPresenter(ScreenContext context, QWidget* window);

protected:
    std::optional<QUuid> currentId() const override;
    QDialog* makeSheet(QWidget* window) override;
    void arrived() override;
    QString currentAppId() const override;
};

} // namespace vantora
