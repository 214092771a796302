#include "ui/account/SignInPanel.h"

#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "app/BrowserAuthenticator.h"
#include "app/ScreenParts.h"
#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "reports/ASCSession.h"
#include "ui/account/AccentGlow.h"
#include "ui/account/AddFirstAppStep.h"
#include "ui/account/BrowserWaitNotice.h"
#include "ui/account/ChooseAppsStep.h"
#include "ui/account/CodeStep.h"
#include "ui/account/EmailStep.h"
#include "ui/account/HowItWorksStep.h"
#include "account/OnboardingRules.h"
#include "ui/account/PageDots.h"
#include "ui/account/StepTransition.h"
#include "ui/kit/LinkButton.h"
#include "ui/account/WelcomeStep.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

using Step = SignInFlow::Step;

SignInPanel::SignInPanel(ScreenContext context, std::shared_ptr<SignInFlow> flow, Mode mode,
                         QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_services(context.services)
    , m_flow(std::move(flow))
    , m_mode(mode)
    , m_opener([](const QUrl& url) { return LinkOpener::open(url); })
    , m_back(new LinkButton(QStringLiteral("Back"), hueColor(Hue::accent), this))
    , m_skip(new LinkButton(QStringLiteral("Not Now"), Palette::textSecondary(), this))
    , m_dots(new PageDots(OnboardingRules::pageDotCount, this))
    , m_transition(new StepTransition(this))
    , m_widthMotion(new QVariantAnimation(this)) {
    setFixedSize(OnboardingRules::panelWidth(m_flow->step()), OnboardingRules::panelHeight);
    connect(m_widthMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& width) {
        setFixedSize(int(std::lround(width.toDouble())), OnboardingRules::panelHeight);
    });
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_back->setObjectName(QStringLiteral("back"));
    m_skip->setObjectName(QStringLiteral("notNow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(24 + 22);
    auto* barGrid = new QGridLayout(bar);
    barGrid->setContentsMargins(28, 22, 28, 0);
    m_dots->setMotionPreference(&m_services.motion());
    barGrid->addWidget(m_dots, 0, 0, Qt::AlignCenter);
    auto* barRow = new QHBoxLayout();
    static_cast<LinkButton*>(m_back)->setLeadingSymbol(QStringLiteral("chevron.left"));
    barRow->addWidget(m_back);
    barRow->addStretch();
    barRow->addWidget(m_skip);
    barGrid->addLayout(barRow, 0, 0);
    layout->addWidget(bar);
    m_stepArea = new QVBoxLayout();
    m_stepArea->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_stepArea, 1);

    // Return on the bar's links presses the step's main button, as it does inside the step:
    // after Back, focus stays on the link while the earlier step shows.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* press = new QShortcut(QKeySequence(key), bar);
        press->setContext(Qt::WidgetWithChildrenShortcut);
        connect(press, &QShortcut::activated, this, [this] {
            if (!m_step) {
                return;
            }
            for (WideButton* button : m_step->findChildren<WideButton*>()) {
                if (button->pressForReturn()) {
                    return;
                }
            }
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, m_back, [this] {
        if (m_back->isVisible()) {
            m_back->click();
        }
    });
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_flow->back(); });
    connect(m_skip, &QAbstractButton::clicked, this, &SignInPanel::closeRequested);
    m_skip->setVisible(mode == Mode::sheet);
    connect(m_flow.get(), &SignInFlow::changed, this, &SignInPanel::stepChanged);
    if (mode == Mode::sheet) {
        // A sign-in that needs no onboarding ends the sheet.
        connect(m_flow.get(), &SignInFlow::signInFinished, this, &SignInPanel::closeRequested);
    } else {
        // On the screen, a sign-in that goes on to onboarding hands the flow to the account,
        // whose sheet shows the rest. The account hears it, not the panel: the flow outlives
        // the panel in the hand-over.
        AccountSession* account = &m_services.account();
        const std::weak_ptr<SignInFlow> weak = m_flow;
        connect(m_flow.get(), &SignInFlow::movedToOnboarding, account, [account, weak] {
            const auto flow = weak.lock();
            if (!flow) {
                return;
            }
            // Queued: the swap lets the gate go, and with it this flow's other owner, which
            // must not happen while the flow's own sign-in task is still on the stack.
            QTimer::singleShot(0, account, [account, flow] { account->setSignInFlow(flow); });
        });
    }
    stepChanged();
}

SignInPanel::~SignInPanel() {
    if (m_browser) {
        m_browser->cancel();
    }
}

void SignInPanel::setBrowserOpener(BrowserAuthenticator::Opener opener) {
    m_opener = std::move(opener);
}

void SignInPanel::paintEvent(QPaintEvent*) {
    // Over the filled background and under every step.
    QPainter painter(this);
    paintAccentGlow(painter, rect(), isDarkPalette(palette()));
}

void SignInPanel::refreshBar() {
    const Step step = m_flow->step();
    const bool working = m_flow->isWorking();
    m_dots->setCurrent(OnboardingRules::pageDot(step));
    m_back->setVisible(OnboardingRules::showsBack(step, working));
    m_skip->setText(OnboardingRules::skipTitle(step));
    m_skip->setToolTip(PlainText::toolTip(OnboardingRules::skipHelp(step)));
    m_skip->setEnabled(!working);
    // The width moves with the step it widens for: the spring, or the short ease when the user
    // asked for less motion.
    const int width = OnboardingRules::panelWidth(step);
    const bool moving = m_widthMotion->state() == QAbstractAnimation::Running;
    if (width != (moving ? m_widthMotion->endValue().toInt() : this->width())) {
        runMotion(*m_widthMotion, this->width(), width,
                  Motion::forStateChange(m_services.motion().reduced()));
    }
    if (m_notice && !m_flow->isGoogleSigningIn()) {
        m_notice->accept();
        m_notice->deleteLater();
        m_notice = nullptr;
    }
}

void SignInPanel::stepChanged() {
    refreshBar();
    if (m_shownStep == m_flow->step()) {
        return;
    }
    m_shownStep = m_flow->step();
    QWidget* leaving = m_step;
    m_step = makeStep(m_flow->step());
    m_step->setObjectName(QStringLiteral("step"));
    // The steps' wide buttons fade their hover look as gently as the user asked.
    for (WideButton* button : m_step->findChildren<WideButton*>()) {
        button->setMotionPreference(&m_services.motion());
    }
    m_stepArea->addWidget(m_step);
    m_step->show();
    if (leaving) {
        m_stepArea->removeWidget(leaving);
        m_transition->run(leaving, m_step, m_flow->forward(), m_services.motion().reduced());
        leaving->hide();
        leaving->deleteLater();
    }
    // A step opens on its main action, so Return and Space press the same thing, and Space
    // never lands on the bar's way out; after Back the focus stays on the link.
    if (QApplication::focusWidget() != m_back || !m_back->isVisible()) {
        focusStepAction();
    }
}

void SignInPanel::focusStepAction() {
    for (WideButton* button : m_step->findChildren<WideButton*>()) {
        if (button->bindsReturn() && button->isEnabled() && button->isVisibleTo(m_step)) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (QWidget* next = m_step->nextInFocusChain(); m_step->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isEnabled() &&
            next->isVisibleTo(m_step)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget* SignInPanel::makeStep(Step step) {
    switch (step) {
    case Step::Welcome: {
        // Whether Google is offered is the backend's call; ask each time the choice shows.
        fireAndForget(m_services.account().checkGoogleSignIn());
        auto* welcome = new WelcomeStep(m_flow, m_services.account(), &m_services.motion(), this);
        connect(welcome, &WelcomeStep::googleSignInRequested, this, &SignInPanel::startGoogle);
        return welcome;
    }
    case Step::Email:
        return new EmailStep(m_flow, this);
    case Step::Code:
        return new CodeStep(m_flow, &m_services.motion(), this);
    case Step::HowItWorks: {
        auto* howItWorks = new HowItWorksStep(this);
        connect(howItWorks, &HowItWorksStep::continueRequested, this, [this] {
            m_flow->go(m_services.asc().isConnected() ? Step::ChooseApps : Step::AppStoreConnect);
        });
        return howItWorks;
    }
    case Step::AppStoreConnect: {
        // The step lives inside the panel, so its leads never outlive it.
        ScreenParts::ConnectionLeads leads;
        leads.connected = [this] { m_flow->go(Step::ChooseApps); };
        leads.skipped = [this] { m_flow->go(Step::AddApp); };
        return m_context.parts.connectionStep(m_context, std::move(leads), this);
    }
    case Step::ChooseApps: {
        auto* choose =
            new ChooseAppsStep(m_services.asc(), m_services.analysis(), m_services.artwork(), this);
        connect(choose, &ChooseAppsStep::appsTracked, this,
                [this](const QList<std::shared_ptr<TrackedApp>>& apps) {
                    // The sheet closes first; closing may end the panel, so the choice goes
                    // out only while it is still here.
                    const QPointer<SignInPanel> panel(this);
                    emit closeRequested();
                    if (panel && !apps.isEmpty()) {
                        emit appChosen(apps.first());
                    }
                });
        connect(choose, &ChooseAppsStep::addByLinkRequested, this,
                [this] { m_flow->go(Step::AddApp); });
        return choose;
    }
    case Step::AddApp: {
        auto* add = new AddFirstAppStep(this);
        connect(add, &AddFirstAppStep::addAppRequested, this,
                [this](AddAppSource source, const std::optional<QString>& link) {
                    const QPointer<SignInPanel> panel(this);
                    emit closeRequested();
                    if (panel) {
                        emit addAppRequested(source, link);
                    }
                });
        return add;
    }
    }
    return new QWidget(this);
}

void SignInPanel::startGoogle() {
    if (m_flow->isGoogleSigningIn()) {
        return;
    }
    if (!m_browser) {
        m_browser = std::make_shared<BrowserAuthenticator>(m_services.startRequests(), m_opener);
    }
    const std::weak_ptr<BrowserAuthenticator> browser = m_browser;
    m_notice = new BrowserWaitNotice(window());
    connect(m_notice, &QDialog::rejected, m_notice, [browser] {
        if (const auto waiting = browser.lock()) {
            waiting->cancel();
        }
    });
    m_notice->open();
    fireAndForget(m_flow->signInWithGoogle(m_browser));
    refreshBar();
}

} // namespace vantora
