#pragma once

#include <QMainWindow>

namespace vantora {

class AppServices;
class WindowSession;

// The program's main window; its sections are added as the screens are built. It works on the
// services it is handed, which outlive it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);

    WindowSession& session() const { return *m_session; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppServices& m_services;
    WindowSession* m_session;
};

} // namespace vantora
