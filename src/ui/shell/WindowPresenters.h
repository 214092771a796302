#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include "app/ScreenContext.h"
#include "ui/kit/AlertSheet.h"

class QWidget;

namespace vantora {

struct Confirmation;

// The sheets and confirmations a main window shows for its model and the account: each opens,
// window-modal, when its field is set, and clears the field however it closes. Confirming
// removes the app (every window letting go of it first), the exploration or the watched app, or
// starts the analysis again.
class WindowPresenters : public QObject {
    Q_OBJECT

public:
    WindowPresenters(ScreenContext context, QWidget* window);

    QDialog* addAppSheet() const { return m_addApp; }
    QDialog* feedbackSheet() const { return m_feedback; }
    QDialog* signInSheet() const { return m_signIn; }
    // The confirmation on screen, if any.
    AlertSheet* confirmation() const { return m_confirmation; }

    // Opens or closes whatever the model and the account call for now.
    void refresh();

private:
    void refreshSheets();
    void refreshConfirmation();
    // Opens the confirmation in `texts` over the window; the caller connects to its finished()
    // what closing it clears and, when it was confirmed, what the action does.
    AlertSheet* confirm(const Confirmation& texts);

    ScreenContext m_context;
    QPointer<QWidget> m_window;
    QPointer<QDialog> m_addApp;
    QPointer<QDialog> m_feedback;
    QPointer<QDialog> m_signIn;
    QPointer<AlertSheet> m_confirmation;
};

} // namespace vantora
