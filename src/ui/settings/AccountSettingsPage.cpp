/*
 * Builds the account page and keeps it in step with the AccountSession it is given. refresh()
 * derives the texts, buttons, spinner and height from the session and from m_signingOut; it runs
 * on the session's changed signal and at both ends of a sign-out. Sign Out goes through
 * confirmSignOut(), whose sheet starts the signOut() coroutine only when confirmed. The session is
 * held by reference, so it has to outlive the page.
 */
#include "ui/settings/AccountSettingsPage.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "account/AccountSession.h"
#include "platform/Async.h"
#include "platform/ScopeExit.h"
#include "ui/domain/AccountAvatar.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"

namespace vantora {

AccountSettingsPage::AccountSettingsPage(AccountSession& account, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_avatar(new AccountAvatar(48, this))
    , m_title(new KitLabel(QString(), TextStyle::headline, Palette::textPrimary(), this))
    , m_subtitle(new KitLabel(QString(), TextStyle::caption, Palette::textSecondary(), this))
    , m_signOut(new PillButton(QStringLiteral("Sign Out"), PillButton::Kind::secondary, this))
    , m_signIn(new PillButton(QStringLiteral("Sign In…"), PillButton::Kind::prominent, this))
    , m_spinner(new MiniSpinner(16, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(14);
    row->addWidget(m_avatar);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    m_title->setPixelFont(15, QFont::DemiBold);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    m_spinner->setObjectName(QStringLiteral("signingOut"));
    row->addWidget(m_spinner);
    row->addWidget(m_signOut);
    row->addWidget(m_signIn);
    layout->addLayout(row);
    layout->addStretch();

    connect(m_signOut, &QAbstractButton::clicked, this, &AccountSettingsPage::confirmSignOut);
    m_signOut->setObjectName(QStringLiteral("signOut"));
    m_signIn->setObjectName(QStringLiteral("signIn"));
    connect(m_signIn, &QAbstractButton::clicked, this, &AccountSettingsPage::mainWindowRequested);
    connect(&m_account, &AccountSession::changed, this, &AccountSettingsPage::refresh);
    // Both labels are created empty and every button visible, so the first state has to be set
    // here.
    refresh();
}

QString AccountSettingsPage::title() const {
    return m_title->text();
}

QString AccountSettingsPage::subtitle() const {
    return m_subtitle->text();
}

void AccountSettingsPage::confirmSignOut() {
    // A further click while the sheet is open must not stack a second one.
    if (m_confirm) {
        return;
    }
    auto* box = AlertSheet::confirmation(
        QStringLiteral("Sign out of Vantora on this computer?"),
        QStringLiteral("Your apps and plans stay on this computer. Vantora asks you to sign in "
                       "again before it opens."),
        QStringLiteral("Sign Out"), true, this);
    // With the page as context, this handler is dropped if the page goes first. m_confirm is
    // cleared for either answer, so Sign Out can ask again.
    connect(box, &QDialog::finished, this, [this, box] {
        m_confirm = nullptr;
        if (box->confirmed()) {
            fireAndForget(signOut());
        }
    });
    m_confirm = box;
    // open() returns at once; the answer arrives through the finished handler above.
    box->open();
}

QCoro::Task<void> AccountSettingsPage::signOut() {
    // signOut() is public and can be called without the sheet, so a call during a running sign-out
    // ends here.
    if (m_signingOut) {
        co_return;
    }
    // The page may be destroyed during the await, so the clean-up reaches it through a guarded
    // pointer.
    const QPointer<AccountSettingsPage> self(this);
    AccountSession& account = m_account;
    m_signingOut = true;
    refresh();
    // Also runs when the await throws, so the page can't be left with its spinner on and both
    // buttons hidden.
    const ScopeExit done([self] {
        if (self) {
            self->m_signingOut = false;
            self->refresh();
        }
    });
    auto signingOut = account.signOut();
    co_await std::move(signingOut);
}

void AccountSettingsPage::refresh() {
    const bool signedIn = m_account.isSignedIn();
    const auto& email = m_account.email();
    // A signed-in session may have no email: the avatar then gets "?" and the title falls back to
    // "Signed in".
    if (signedIn) {
        m_avatar->setEmail(email.value_or(QStringLiteral("?")));
        m_title->setText(email.value_or(QStringLiteral("Signed in")));
        m_subtitle->setText(QStringLiteral("Signed in to your Vantora account"));
    } else {
        m_avatar->setEmail(std::nullopt);
        m_title->setText(QStringLiteral("Not signed in"));
        m_subtitle->setText(QStringLiteral("Sign in to use Vantora on this computer."));
    }
    // The spinner replaces both buttons during a sign-out; otherwise exactly one of them shows.
    m_spinner->setVisible(m_signingOut);
    m_signOut->setVisible(!m_signingOut && signedIn);
    m_signIn->setVisible(!m_signingOut && !signedIn);
    setFixedHeight(signedIn ? 560 : 180);
}

} // namespace vantora
