/*
 * Shows the sign-in panel in a window-modal dialog and passes its signals on. The panel's
 * closeRequested leads to done(), and the finished signal that follows lets the account drop its
 * flow. reject() and closeEvent() both hold back while the flow works, since a dialog can be
 * dismissed by either way.
 */
#include "ui/account/SignInSheet.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "account/AccountSession.h"
#include "app/AppServices.h"

namespace vantora {

SignInSheet::SignInSheet(ScreenContext context, std::shared_ptr<SignInFlow> flow, QWidget* parent)
    : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Vantora"));
    m_panel = new SignInPanel(context, std::move(flow), SignInPanel::Mode::sheet, this);
    connect(m_panel, &SignInPanel::closeRequested, this, [this] { done(QDialog::Accepted); });
    connect(m_panel, &SignInPanel::addAppRequested, this, &SignInSheet::addAppRequested);
    connect(m_panel, &SignInPanel::appChosen, this, &SignInSheet::appChosen);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to the panel's fixed size, so it follows when the panel animates its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_panel);
    AccountSession* account = &context.services.account();
    // Held weakly, so this connection does not itself keep the flow alive.
    const std::weak_ptr<SignInFlow> shown = m_panel->flow();
    connect(this, &QDialog::finished, account, [account, shown] {
        // Only the flow this sheet showed is ended; a newer one stays.
        if (account->signInFlow() && account->signInFlow() == shown.lock()) {
            account->setSignInFlow(nullptr);
        }
    });
}

void SignInSheet::reject() {
    if (m_panel->flow()->isWorking()) {
        return;
    }
    QDialog::reject();
}

void SignInSheet::closeEvent(QCloseEvent* event) {
    if (m_panel->flow()->isWorking()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vantora
