#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QUuid>

#include "ui/shell/ScreenContext.h"

class QDialog;
class QWidget;

namespace vantora {

class TrackedApp;

// Opens the publish review over its window whenever the publish center holds a review request,
// and closes it when the request is cleared, so every window shows the same review and closing
// it in one closes it in all. An assistant's request also brings the app's Plan forward.
class PublishReviewPresenter : public QObject {
    Q_OBJECT

public:
    PublishReviewPresenter(ScreenContext context, QWidget* window);
    ~PublishReviewPresenter() override;

    QDialog* sheet() const { return m_sheet; }

private:
    void requestChanged();
    void openSheet();
    void closeSheet();
    void bringForward();

    ScreenContext m_context;
    QPointer<QWidget> m_window;
    std::optional<QUuid> m_shown;
    QPointer<QDialog> m_sheet;
};

} // namespace vantora
