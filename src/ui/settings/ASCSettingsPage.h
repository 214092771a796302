#pragma once

#include <QWidget>

#include <qcorotask.h>

class QMessageBox;
class QVBoxLayout;

class QAbstractButton;

namespace vantora {

class ASCSession;
class KeyEntryForm;
class KitLabel;

// The App Store Connect tab: the stored key, the apps it reaches and what it may do, with
// Check Again and Disconnect; while no key is stored (or Apple refuses the stored one), the
// form that connects one.
class ASCSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit ASCSettingsPage(ASCSession& asc, QWidget* parent = nullptr);

    KeyEntryForm* form() const { return m_form; }
    QAbstractButton* disconnectButton() const { return m_disconnect; }
    QMessageBox* confirmation() const { return m_confirm; }
    QString summary() const;

private:
    void refresh();
    void confirmDisconnect();
    QCoro::Task<void> checkAgain();

    ASCSession& m_asc;
    QWidget* m_connected;
    KitLabel* m_keyRows;
    KitLabel* m_apps;
    KitLabel* m_capabilities;
    KitLabel* m_rejected;
    QAbstractButton* m_check;
    QAbstractButton* m_disconnect;
    KeyEntryForm* m_form;
    QMessageBox* m_confirm = nullptr;
    bool m_checking = false;
};

} // namespace vantora
