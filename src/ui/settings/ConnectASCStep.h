#pragma once

#include <QWidget>

class QAbstractButton;

namespace vantora {

class ASCSession;
class KeyEntryForm;
class KitLabel;
class LinkButton;
class PillButton;
class WideButton;

// The set-up step that connects an App Store Connect team key, or lets the user go on by link.
// A connect started here moves on as soon as App Store Connect takes the key; the confirmation
// shows only when the step opens on a key that is already stored.
class ConnectASCStep : public QWidget {
    Q_OBJECT

public:
    explicit ConnectASCStep(ASCSession& asc, QWidget* parent = nullptr);

signals:
    // App Store Connect took the key, or Continue was pressed on the stored one.
    void connected();
    // The user goes on without a key, to add an app by link.
    void skipped();

private:
    // "Team key ABC123XYZ" for the stored key, or empty.
    QString keyLine() const;
    bool showsConfirmation() const;
    void refresh();
    QWidget* makeEntry();
    QWidget* makeConfirmation();

    ASCSession& m_asc;
    KeyEntryForm* m_form = nullptr;
    LinkButton* m_link = nullptr;
    PillButton* m_skip = nullptr;
    WideButton* m_continue = nullptr;
    QAbstractButton* m_anotherKey = nullptr;
    KitLabel* m_keyLine = nullptr;
    QWidget* m_entry = nullptr;
    QWidget* m_done = nullptr;
};

} // namespace vantora
