#pragma once

#include <QMainWindow>

namespace vantora {

class AppServices;

// The program's main window; its sections are added as the screens are built. It works on the
// services it is handed, which outlive it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);

private:
    AppServices& m_services;
};

} // namespace vantora
