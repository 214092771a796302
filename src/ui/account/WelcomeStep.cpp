/*
 * Shows the opening step of signing in and keeps it in line with two sources: the sign-in flow and
 * the account session. The constructor lays out the fixed parts once; after that a change in
 * either source runs refresh, which reads the current values again instead of tracking what
 * changed. Control leaves by two routes: the email button moves the flow on directly, while the
 * Google button only emits a signal, so starting that sign-in is left to whoever listens.
 */
#include "ui/account/WelcomeStep.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/SymbolGlyph.h"
#include "account/AccountSession.h"
#include "ui/kit/ErrorLine.h"
#include "ui/account/FloatingLogo.h"
#include "ui/kit/GoogleMark.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/Hue.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

// The flow is shared, so this step keeps it alive as long as it exists; the account is held by
// reference and must outlive the step.
WelcomeStep::WelcomeStep(std::shared_ptr<SignInFlow> flow, AccountSession& account,
                         const MotionPreference* motion, QWidget* parent)
    : QWidget(parent)
    , m_flow(std::move(flow))
    , m_account(account)
    , m_notice(new QWidget(this))
    , m_email(
          new WideButton(QStringLiteral("Continue with Email"), WideButton::Kind::prominent, this))
    , m_google(
          new WideButton(QStringLiteral("Continue with Google"), WideButton::Kind::outlined, this))
    , m_error(new ErrorLine(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(0);
    layout->addStretch(1);

    auto* noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(12, 6, 12, 6);
    noticeRow->setSpacing(6);
    noticeRow->addWidget(new SymbolGlyph(QStringLiteral("person.crop.circle.badge.xmark"), 12,
                                             hueColor(Hue::warning), m_notice));
    noticeRow->addWidget(new KitLabel(
        QStringLiteral("You were signed out on this computer. Sign in again to keep using Vantora."),
        TextStyle::caption, hueColor(Hue::warning), m_notice));
    m_notice->setAutoFillBackground(false);
    m_notice->setObjectName(QStringLiteral("signedOutNotice"));
    // The selector names this one widget, so the labels and symbol inside do not get a tinted,
    // rounded box of their own. It has to match the object name set above.
    m_notice->setStyleSheet(QStringLiteral("#signedOutNotice { background: rgba(255,149,0,30);"
                                           " border-radius: 13px; }"));
    layout->addWidget(m_notice, 0, Qt::AlignHCenter);
    layout->addSpacing(18);

    layout->addWidget(new FloatingLogo(112, motion, this), 0, Qt::AlignHCenter);
    layout->addSpacing(13);
    auto* title = new HeadingLabel(QStringLiteral("Know which searches\nyour app can win"),
                                   TextStyle::largeTitle, this);
    title->setPixelFont(26, QFont::Bold);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    auto* pitch = new KitLabel(QStringLiteral("Vantora maps who ranks for every search around your "
                                              "app, scores each one, and tracks your rank every "
                                              "day."),
                               TextStyle::callout, Palette::textSecondary(), this);
    pitch->setPixelFont(14, QFont::Normal);
    pitch->setAlignment(Qt::AlignHCenter);
    pitch->setWordWrap(true);
    pitch->setFixedWidth(440);
    layout->addWidget(pitch, 0, Qt::AlignHCenter);
    layout->addSpacing(30);

    m_email->setObjectName(QStringLiteral("continueWithEmail"));
    m_google->setObjectName(QStringLiteral("continueWithGoogle"));
    m_email->setSymbol(QStringLiteral("envelope"));
    m_email->setFixedWidth(300);
    m_email->bindReturn(this);
    m_google->setFixedWidth(300);
    m_google->setMark(&paintGoogleMark);
    layout->addWidget(m_email, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(m_google, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_error);
    // With the stretch of 1 at the top, this puts the content above the middle: of 300 px to
    // spare, 100 go above it and 200 below.
    layout->addStretch(2);

    connect(m_email, &QAbstractButton::clicked, this,
            [this] { m_flow->go(SignInFlow::Step::Email); });
    connect(m_google, &QAbstractButton::clicked, this, &WelcomeStep::googleSignInRequested);
    connect(m_flow.get(), &SignInFlow::changed, this, &WelcomeStep::refresh);
    connect(&m_account, &AccountSession::changed, this, &WelcomeStep::refresh);
    // Neither source has to emit anything for the first state to be right, so it is read once
    // here.
    refresh();
}

bool WelcomeStep::showsNotice() const {
    // isHidden looks at the notice's own flag, so the answer is right even before the step itself
    // is on screen, when isVisible would still be false.
    return !m_notice->isHidden();
}

void WelcomeStep::refresh() {
    m_notice->setVisible(m_account.sessionExpired());
    m_google->setVisible(m_account.googleEnabled());
    m_google->setBusy(m_flow->isGoogleSigningIn());
    // While the flow is working both buttons are disabled, so a second sign-in cannot be started
    // from here; the busy look goes to the Google button only when that is the way in use.
    const bool working = m_flow->isWorking();
    m_email->setEnabled(!working);
    m_google->setEnabled(!working);
    m_error->setText(m_flow->error());
}

} // namespace vantora
