#pragma once

#include <QWidget>

namespace vantora {

// The set-up step that connects App Store Connect: the settings screen makes it and the sign-in
// panel shows it among its own steps, hearing from it where the user goes next.
class ConnectionStep : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    // App Store Connect took the key, or Continue was pressed on the stored one.
    void connected();
    // The user goes on without a key, to add an app by link.
    void skipped();
};

} // namespace vantora
