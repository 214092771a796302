#pragma once

#include <QWidget>

class QTabWidget;

namespace vantora {

class AppServices;

// The program's one settings window: Account, App Store Connect, Integrations and Analysis.
// It shows the tab some screen asked for, when it comes up and whenever a new request arrives.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    explicit SettingsWindow(AppServices& services, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

signals:
    // Sign In… on the Account tab: the owner brings a main window forward.
    void mainWindowRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyRequest();
    // Each tab's symbol, in the text colour of the scheme shown.
    void refreshIcons();

    QTabWidget* m_tabs;
};

} // namespace vantora
