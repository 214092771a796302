#pragma once

#include <optional>

#include <QObject>
#include <QPointer>
#include <QUuid>

#include "ui/shell/ScreenContext.h"

class QDialog;
class QWidget;

namespace vantora {

// Shows the assistant's options over its window while the publish center holds them and closes
// them when they are cleared, so every window follows one presentation; a new presentation
// also brings its app's Plan forward.
class OptionsPresenter : public QObject {
    Q_OBJECT

public:
    OptionsPresenter(ScreenContext context, QWidget* window);
    ~OptionsPresenter() override;

    QDialog* sheet() const { return m_sheet; }

private:
    void presentationChanged();
    void openSheet();
    void closeSheet();

    ScreenContext m_context;
    QPointer<QWidget> m_window;
    std::optional<QUuid> m_shown;
    QPointer<QDialog> m_sheet;
};

} // namespace vantora
