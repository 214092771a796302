#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QPointer>

class QHBoxLayout;

namespace vantora {

class KitLabel;
class PillButton;

// The program's alert: a window-modal sheet with its title, the message under it and its buttons
// at the foot, drawn in the kit's look in either scheme. Focus starts on the default button;
// being a dialog of push buttons, Return presses the focused button, or the default one while
// focus is on anything else, and Escape and the cancel button close it without an action.
// Texts are shown as plain text, never read as markup. Open it with open().
//
// How it closed is heard one way: finished(), reading confirmed() or clickedButton() there. One
// handler then clears what its owner held for the sheet and acts on the answer, in the order it
// writes them. Qt's accepted() and rejected() come before finished(), ahead of anything cleared
// there (an app removal would run while windows still held the app), so they are kept out of
// reach: private here, and a connection to them through QDialog stops a checked build.
class AlertSheet : public QDialog {
    Q_OBJECT

public:
    // A cancel button closes the sheet with nothing done; a destructive one is drawn in the
    // danger colour; an action is drawn in the accent when it is the default button.
    enum class Role { cancel, action, destructive };

    AlertSheet(const QString& title, const QString& message, QWidget* parent = nullptr);

    // A confirmation: Cancel, then the action. Return presses the action, or Cancel when the
    // action destroys something.
    static AlertSheet* confirmation(const QString& title, const QString& message,
                                    const QString& action, bool destructive, QWidget* parent);
    // A notice: the title says what happened, the message why; its one button, OK, closes it and
    // is what Return presses.
    static AlertSheet* notice(const QString& title, const QString& message, QWidget* parent);
    // Whether a confirmation closed through its action; read it in finished().
    bool confirmed() const;

    // Buttons sit left to right in the order they are added, at the sheet's trailing edge.
    PillButton* addButton(const QString& text, Role role);
    // The button Return presses (the dialog's default button); none when Return should do
    // nothing.
    void setDefaultButton(PillButton* button);
    PillButton* defaultButton() const { return m_default; }
    // The button that closed the sheet; none when it was dismissed another way.
    QAbstractButton* clickedButton() const { return m_clicked; }
    QList<PillButton*> buttons() const { return m_buttons; }

    QString title() const;
    QString message() const;
    void setMessage(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    using QDialog::accepted;
    using QDialog::rejected;

    void restyleButtons();

    KitLabel* m_title;
    KitLabel* m_message;
    QHBoxLayout* m_buttonRow;
    QList<PillButton*> m_buttons;
    QList<Role> m_roles;
    PillButton* m_default = nullptr;
    PillButton* m_action = nullptr;
    QPointer<QAbstractButton> m_clicked;
};

} // namespace vantora
