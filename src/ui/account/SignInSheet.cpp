#include "ui/account/SignInSheet.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "account/AccountSession.h"
#include "app/AppServices.h"

namespace vantora {

SignInSheet::SignInSheet(AppServices& services, std::shared_ptr<SignInFlow> flow,
                         SignInPanel::AddApp addApp, SignInPanel::SelectApp selectApp,
                         SignInPanel::ConnectStep connectStep, QWidget* parent)
    : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Vantora"));
    const QPointer<SignInSheet> sheet(this);
    m_panel = new SignInPanel(services, std::move(flow), SignInPanel::Mode::sheet,
                              std::move(addApp), std::move(selectApp),
                              [sheet] {
                                  if (sheet) {
                                      sheet->done(QDialog::Accepted);
                                  }
                              },
                              std::move(connectStep), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_panel);
    AccountSession* account = &services.account();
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
