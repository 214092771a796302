#pragma once

#include <QMainWindow>

namespace vantora {

// The program's main window; its sections are added as the screens are built.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace vantora
