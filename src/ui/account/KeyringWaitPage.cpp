/*
 * Fills the page shown while the system keyring is being asked for the sign-in. Each change of the
 * account session runs refresh(), which picks one of two contents, reading or not answering, and
 * swaps it in. The page never leaves by itself; it only reflects the session's state.
 */
#include "ui/account/KeyringWaitPage.h"

#include <QVBoxLayout>

#include "account/AccountSession.h"
#include "ui/kit/ShownWhole.h"
#include "ui/kit/CenteredState.h"
#include "ui/kit/ContentSwap.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/Hue.h"

namespace vantora {

KeyringWaitPage::KeyringWaitPage(AccountSession& account, const MotionPreference* motion,
                                 QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_motion(motion)
    , m_layout(new QVBoxLayout(this)) {
    // The page stands in for the one the keyring's answer opens.
    ShownWhole::setWaiting(*this, true);
    // Sits after m_layout is set up, because the first refresh() below already puts content into
    // it.
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&account, &Observable::changed, this, &KeyringWaitPage::refresh);
    refresh();
}

QString KeyringWaitPage::readingTitle() {
    return QStringLiteral("Reading your sign-in\u2026");
}

QString KeyringWaitPage::notAnsweringTitle() {
    return QStringLiteral("The system keyring has not answered");
}

QString KeyringWaitPage::notAnsweringMessage() {
    return QStringLiteral(
        "Vantora keeps your sign-in in the system keyring, which has not answered yet. If your "
        "desktop asks you to unlock the keyring, unlock it. If no keyring service runs in this "
        "session, start one (such as GNOME Keyring or KDE Wallet), or log out and back in. "
        "Vantora goes on by itself as soon as the keyring answers.");
}

// Reduces the session's wait state to one flag: anything other than notAnswering shows as reading.
// Account changes that leave the flag alone return early, so the content is not rebuilt and its
// turning orb is not started afresh. The first call gets past the check because m_content is still
// empty, even if the flag equals m_slow.
void KeyringWaitPage::refresh() {
    const bool slow = m_account.keyringWait() == AccountSession::KeyringWait::notAnswering;
    if (m_content && slow == m_slow) {
        return;
    }
    m_slow = slow;
    m_title = slow ? notAnsweringTitle() : readingTitle();
    m_message = slow ? notAnsweringMessage()
                     : QStringLiteral("Vantora is asking the system keyring for your sign-in.");
    // While reading, the orb turns as any wait does; once the keyring is late it stands still in
    // the warning's colour beside the sentence that says what to do.
    const EmptyStateView::Look look{QStringLiteral("key"),
                                    slow ? hueSolid(Hue::warning) : hueSolid(Hue::accent), 72,
                                    !slow};
    auto* state = new EmptyStateView(m_title, m_message, look, {}, m_motion);
    state->setAccessibleName(m_title);
    swapContent(*m_layout, m_content, new CenteredState(state));
}

} // namespace vantora
