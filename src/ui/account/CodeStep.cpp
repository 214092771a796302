/*
 * Shows the code entry step as a view over a shared SignInFlow: typed text goes into the flow, and
 * refresh() reads the state to show back out of it. Both the flow's changed signal and a
 * one-second timer end in refresh(), so it has to be harmless to run again and again. For that,
 * m_shakesSeen and m_stateSeen keep what was last shown, which ties a shake or a fade to a change
 * and not to a tick. The timer is what moves the resend countdown, since time passing changes
 * nothing in the flow itself.
 */
#include "ui/account/CodeStep.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/SymbolGlyph.h"
#include "account/SignInFlow.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/Motion.h"
#include "account/OnboardingRules.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/CodeField.h"
#include "ui/kit/Hue.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"

namespace vantora {
namespace {

// Entering leaves the switch and shares the final return, so a value outside the listed ones also
// shows as Entering. With no default case, a compiler can warn here when the flow gains a state.
CodeField::CodeState fieldState(SignInFlow::CodeState state) {
    switch (state) {
    case SignInFlow::CodeState::Entering:
        break;
    case SignInFlow::CodeState::Verifying:
        return CodeField::CodeState::Verifying;
    case SignInFlow::CodeState::Wrong:
        return CodeField::CodeState::Wrong;
    case SignInFlow::CodeState::Expired:
        return CodeField::CodeState::Expired;
    }
    return CodeField::CodeState::Entering;
}

} // namespace

CodeStep::CodeStep(std::shared_ptr<SignInFlow> flow, const MotionPreference* motion,
                   QWidget* parent)
    : QWidget(parent)
    , m_flow(std::move(flow))
    , m_sentTo(new KitLabel(QString(), TextStyle::body, Palette::textSecondary(), this))
    , m_change(new LinkButton(QStringLiteral("Change"), hueColor(Hue::accent), this))
    , m_statusSymbol(new SymbolGlyph(QStringLiteral("timer"), 12, Palette::textSecondary(), this))
    , m_status(new KitLabel(QString(), TextStyle::caption, Palette::textSecondary(), this))
    , m_resend(new LinkButton(QStringLiteral("Resend code"), hueColor(Hue::accent), this, 12))
    , m_problem(new ErrorLine(this))
    , m_spinner(new MiniSpinner(12, this))
    , m_error(new ErrorLine(this)) {
    // The field is a child widget, which the QWidget base deletes after this class's members,
    // m_flow among them, are gone. Its callback therefore holds the flow weakly; a strong copy
    // would keep the flow alive for as long as the field.
    const std::weak_ptr<SignInFlow> weak = m_flow;
    m_field = new CodeField(
        [weak](const QString& text) {
            // While the flow lives, its answer to the typed text is what the field gets back;
            // afterwards the text is returned unchanged.
            const auto flow = weak.lock();
            return flow ? flow->updateCode(text) : text;
        },
        motion, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(new StepIcon(QStringLiteral("envelope.open"), this), 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    auto* title = new HeadingLabel(QStringLiteral("Enter the code"), TextStyle::title, this);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    auto* addressRow = new QHBoxLayout();
    addressRow->setSpacing(6);
    addressRow->addStretch();
    addressRow->addWidget(m_sentTo);
    addressRow->addWidget(m_change);
    addressRow->addStretch();
    layout->addLayout(addressRow);
    layout->addSpacing(24);
    layout->addWidget(m_field, 0, Qt::AlignHCenter);
    layout->addSpacing(18);

    // Spinner, symbol, text, resend link and error lines come and go inside this block. The
    // minimum height keeps the hint below in place as long as they need no more than 40 pixels.
    auto* status = new QWidget(this);
    status->setMinimumHeight(40);
    auto* statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(8);
    auto* statusRow = new QHBoxLayout();
    statusRow->setSpacing(6);
    statusRow->addStretch();
    statusRow->addWidget(m_spinner);
    statusRow->addWidget(m_statusSymbol);
    statusRow->addWidget(m_status);
    m_resend->setObjectName(QStringLiteral("resendCode"));
    statusRow->addWidget(m_resend);
    statusRow->addStretch();
    statusColumn->addLayout(statusRow);
    statusColumn->addWidget(m_problem);
    statusColumn->addWidget(m_error);
    statusColumn->addStretch();
    layout->addWidget(status);
    layout->addSpacing(4);
    auto* hint = new KitLabel(QStringLiteral("Paste the whole code with %1")
                                  .arg(QKeySequence(QKeySequence::Paste)
                                           .toString(QKeySequence::NativeText)),
                              TextStyle::footnote, Palette::textTertiary(), this);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addStretch(2);

    connect(m_change, &QAbstractButton::clicked, this, [this] { m_flow->back(); });
    connect(m_resend, &QAbstractButton::clicked, this, &CodeStep::resend);
    connect(m_flow.get(), &SignInFlow::changed, this, &CodeStep::refresh);
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &CodeStep::tick);
    m_ticker.start();
    // Takes over the flow's present count before the first refresh. From the default of 0, a flow
    // that had already counted 2 shakes would shake the new field as soon as it opened.
    m_shakesSeen = m_flow->shakes();
    refresh();
}

// Asks isHidden(), not isVisible(): only the label's own show or hide setting counts, so the
// answer is right even while the window around it is not on screen.
QString CodeStep::statusText() const {
    return m_status->isHidden() ? QString() : m_status->text();
}

QString CodeStep::problemText() const {
    return m_problem->isShowing() ? m_problem->text() : QString();
}

bool CodeStep::showsSpinner() const {
    return !m_spinner->isHidden();
}

// Nothing waits for the coroutine here; refresh() shows whatever it leaves in the flow.
void CodeStep::resend() {
    fireAndForget(m_flow->resendCode());
}

void CodeStep::tick() {
    refresh();
}

// Rebuilds the whole display from the flow, without relying on what the widgets showed before. The
// locals start as "nothing to say", and an empty status or symbol hides its widget further down.
void CodeStep::refresh() {
    using CodeState = SignInFlow::CodeState;
    const SignInFlow& flow = *m_flow;
    m_sentTo->setText(QStringLiteral("Sent to ") + SignInFlow::normalizedEmail(flow.email()));
    m_change->setEnabled(!flow.isWorking());
    m_field->setCode(flow.code());
    m_field->setState(fieldState(flow.codeState()));
    // Compares for difference, so several shakes between two refreshes play as one: with 1 seen
    // and 3 in the flow, the field shakes once and 3 is stored.
    if (flow.shakes() != m_shakesSeen) {
        m_shakesSeen = flow.shakes();
        m_field->shake();
    }
    m_resend->setEnabled(!flow.isWorking());

    bool showResend = false;
    QString status;
    QString symbol;
    DynamicColor tint = Palette::textSecondary();
    DynamicColor ink = Palette::textSecondary();
    // Settles which parts of the status row appear. Verifying sets no symbol, because the spinner
    // stands in that place, and offers no resend. Expired offers it at once, whatever wait the
    // flow may still report.
    switch (flow.codeState()) {
    case CodeState::Verifying:
        status = flow.isRegistering() ? QStringLiteral("Signing in this computer…")
                                      : QStringLiteral("Verifying…");
        break;
    case CodeState::Expired:
        status = QStringLiteral("This code has expired.");
        symbol = QStringLiteral("clock.badge.exclamationmark");
        tint = hueSolid(Hue::warning);
        ink = hueColor(Hue::warning);
        showResend = true;
        break;
    case CodeState::Entering:
    case CodeState::Wrong:
        // Countdown and resend link exclude each other. A returned wait shows the timer with its
        // text and keeps the link hidden; no wait leaves the status empty, so only the link
        // remains. A wait of zero still counts as a wait, since only the presence of a value is
        // tested.
        if (const auto wait = flow.resendWait(Clock::current().now())) {
            status = OnboardingRules::resendText(*wait);
            symbol = QStringLiteral("timer");
        } else {
            showResend = true;
        }
        break;
    }
    m_status->setText(status);
    m_status->setColour(ink);
    m_status->setVisible(!status.isEmpty());
    m_statusSymbol->setName(symbol);
    m_statusSymbol->setColour(tint);
    m_statusSymbol->setVisible(!symbol.isEmpty());
    m_resend->setVisible(showResend);
    const bool wrong = flow.codeState() == CodeState::Wrong;
    const std::optional<QString> problem =
        wrong ? std::optional(QStringLiteral("That code didn't work. Check the latest email."))
              : std::nullopt;
    m_spinner->setVisible(flow.codeState() == CodeState::Verifying);
    // What comes with a change of state eases in or out; the first look is shown at once.
    const bool stateChanged = m_stateSeen && *m_stateSeen != flow.codeState();
    // Must come after the comparison above, or no change would ever be noticed. Going from
    // Entering to Wrong takes the easing branch; the tick a second later compares Wrong with Wrong
    // and takes the plain one.
    m_stateSeen = flow.codeState();
    if (stateChanged) {
        m_problem->setText(problem, Motion::reduced());
        m_error->setText(flow.error(), Motion::reduced());
    } else {
        m_problem->setText(problem);
        m_error->setText(flow.error());
    }
}

} // namespace vantora
