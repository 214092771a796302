#include "ui/shell/MainWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <QSplitter>
#include <QStackedWidget>

#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "app/SessionDailyCheckSteps.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "ui/kit/WidgetDiscard.h"
#include "ui/kit/Motion.h"
#include "ui/kit/PageVeil.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PaneSplitter.h"
#include "ui/kit/SheetCover.h"
#include "ui/kit/TabOrderByPlace.h"
#include "ui/kit/WindowWidthReader.h"
#include "ui/kit/AfterFirstPaint.h"
#include "ui/kit/BackBufferPrefault.h"
#include "ui/kit/LayoutBeforeExpose.h"
#include "ui/shell/DetailHost.h"
#include "ui/shell/SaveFailureAlert.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SidebarView.h"
#include "ui/shell/WindowPresenters.h"

namespace vantora {

namespace {

constexpr int sidebarIdealWidth = 236;
constexpr int sidebarMaximumWidth = 320;
// The sidebar column's measured width and the room beside it give the model's sidebar width.
constexpr int sidebarColumnExtra = 16;

} // namespace

MainWindow::MainWindow(AppServices& services, int slot, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_slot(slot)
    , m_session(new WindowSession(services, slot, this))
    , m_steps(std::make_unique<SessionDailyCheckSteps>(services.analysis(), services.asc())) {
    setWindowTitle(QStringLiteral("Vantora"));
    setMinimumSize(980, 620);
    // Every sheet a window presents keeps the keys from the window it covers.
    SheetCover::guard();
    new BackBufferPrefault(this);
    layOutBeforeExpose(*this);
    resize(1360, 860);
    if (const auto geometry = services.defaults().data(m_session->prefix() + "/geometry")) {
        restoreGeometry(*geometry);
    }
    const ScreenContext context{services, m_session->model(), ScreenFactory::parts()};
    m_pages = new QStackedWidget(this);
    setCentralWidget(m_pages);
    m_pages->installEventFilter(this);

    // The window's width is read from its client area, the part the program draws.
    auto* widths = new WindowWidthReader(m_pages);
    WindowModel* model = &m_session->model();
    connect(widths, &WindowWidthReader::widthChanged, model,
            [model](int width) { model->setWindowWidth(width); });

    m_blurMotion = new QVariantAnimation(this);
    connect(m_blurMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& radius) {
        if (m_blurShot) {
            if (auto* blur = qobject_cast<QGraphicsBlurEffect*>(m_blurShot->graphicsEffect())) {
                blur->setBlurRadius(radius.toDouble());
            }
        }
    });
    connect(m_blurMotion, &QVariantAnimation::finished, this, [this] {
        if (!m_blurred) {
            delete m_blurShot;
        }
    });
    m_presenters = new WindowPresenters(context, this);
    new SaveFailureAlert(services.store().mainContext(), this);
    connect(&services.account(), &Observable::changed, this, &MainWindow::refreshAccount);
    refreshAccount();
    // The checks read every app's followed searches and ask the network; they start once the
    // window's screen is on screen whole, so that they take no processor from it.
    connect(new AfterFirstPaint(this, AfterFirstPaint::Until::screenWhole),
            &AfterFirstPaint::firstPaintPassed, this,
            [this] { m_session->runDailyChecks(*m_steps); });
}

QWidget* MainWindow::gatePage() {
    if (m_gate == nullptr) {
        const ScreenContext context{m_services, m_session->model(), ScreenFactory::parts()};
        // After signing out, the gate's card comes in where the working window was.
        const bool replacesWork = m_split != nullptr && m_pages->currentWidget() == m_split;
        m_gate = ScreenFactory::accountGate(context, m_pages, replacesWork);
        m_pages->addWidget(m_gate);
    }
    return m_gate;
}

QWidget* MainWindow::keyringWaitPage() {
    if (m_keyringWait == nullptr) {
        const ScreenContext context{m_services, m_session->model(), ScreenFactory::parts()};
        m_keyringWait = ScreenFactory::keyringWait(context, m_pages);
        m_pages->addWidget(m_keyringWait);
    }
    return m_keyringWait;
}

QWidget* MainWindow::workingPage() {
    if (m_split != nullptr) {
        return m_split;
    }
    const ScreenContext context{m_services, m_session->model(), ScreenFactory::parts()};
    m_split = new PaneSplitter(1, m_pages);
    m_split->setChildrenCollapsible(true);
    m_sidebar = new SidebarView(context, m_split);
    m_sidebar->setMaximumWidth(sidebarMaximumWidth);
    m_sidebar->installEventFilter(this);
    m_detail = new DetailHost(context, m_split);
    m_split->addWidget(m_sidebar);
    m_split->addWidget(m_detail);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setCollapsible(1, false);
    m_split->setSizes({sidebarIdealWidth, width() - sidebarIdealWidth});
    connect(m_split, &QSplitter::splitterMoved, this, [this] {
        m_session->model().setSidebarVisible(sidebarShown());
    });
    m_pages->addWidget(m_split);
    return m_split;
}

MainWindow::~MainWindow() {
    // The pages and sheets watch the window's model, so they go before the session holding it.
    delete m_presenters;
    delete m_pages;
}

bool MainWindow::isSignedIn() const {
    return m_services.account().isSignedIn();
}

bool MainWindow::sidebarShown() const {
    // Until the working panes are first needed, the sidebar is as they will open: shown.
    if (m_split == nullptr) {
        return true;
    }
    return !m_sidebar->isHidden() && m_split->sizes().value(0) > 0;
}

void MainWindow::setSidebarShown(bool shown) {
    workingPage();
    m_sidebar->setVisible(shown);
    if (shown && m_split->sizes().value(0) == 0) {
        m_split->setSizes({sidebarIdealWidth, std::max(0, m_split->width() - sidebarIdealWidth)});
    }
    m_session->model().setSidebarVisible(shown);
}

QWidget* MainWindow::detail() const {
    return m_detail != nullptr ? m_detail->page() : nullptr;
}

bool MainWindow::isBlurred() const {
    return m_blurred;
}

void MainWindow::retakeBlurShot() {
    if (!m_blurShot) {
        return;
    }
    m_blurShot->hide();
    // On the window's own background, so that what the pages leave unpainted is not seen through.
    const double ratio = devicePixelRatioF();
    QPixmap picture(m_pages->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(palette().color(QPalette::Window));
    m_pages->render(&picture);
    m_blurShot->setPixmap(picture);
    m_blurShot->setGeometry(m_pages->geometry());
    m_blurShot->show();
    m_blurShot->raise();
}

void MainWindow::refreshAccount() {
    AccountSession& account = m_services.account();
    const bool signedIn = account.isSignedIn();
    // Until the keyring has answered, nobody can tell whether the user is signed in: the window
    // neither invites a sign-in nor opens the working panes.
    const bool waiting =
        !signedIn && account.keyringWait() != AccountSession::KeyringWait::none;
    // Only the side the user sees is made; the other waits until signing in or out needs it.
    QWidget* page = signedIn ? workingPage() : waiting ? keyringWaitPage() : gatePage();
    if (m_pages->currentWidget() != page) {
        m_pages->setCurrentWidget(page);
        if (isVisible()) {
            showPageChange(page);
        }
    }
    // A gate serves one sign-in: once signed in it goes, so a sign-out brings a new gate from its
    // first step, not the old flow at the step it ended on.
    if (m_gate && signedIn) {
        m_pages->removeWidget(m_gate);
        discardWidget(m_gate);
        m_gate = nullptr;
    }
    // The keyring is waited for once only.
    if (m_keyringWait && page != m_keyringWait) {
        m_pages->removeWidget(m_keyringWait);
        m_keyringWait->deleteLater();
        m_keyringWait = nullptr;
    }
    m_session->setSignedIn(signedIn);
    const ScreenContext context{m_services, m_session->model(), ScreenFactory::parts()};
    if (signedIn && !m_publishReview && !m_options) {
        m_publishReview = ScreenFactory::publishReviewPresenter(context, this);
        m_options = ScreenFactory::optionsPresenter(context, this);
    } else if (!signedIn) {
        // The presenters belong to the working window only.
        delete m_publishReview;
        delete m_options;
    }
    const bool blurred = account.signInFlow() != nullptr;
    if (blurred != m_blurred) {
        m_blurred = blurred;
        if (blurred) {
            // The pages are blurred as a whole; a page still fading in ends its fade first.
            endPageFade();
        }
        const bool fresh = blurred && !m_blurShot;
        if (fresh) {
            // A picture of the pages is blurred, not the live pages: an effect around them
            // would have every effect and filled background inside paint into its painter.
            // The sheet comes up at once, so the picture is blurred whole from its first frame.
            auto* shot = new QLabel(this);
            shot->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* blur = new QGraphicsBlurEffect(shot);
            blur->setBlurRadius(8.0);
            shot->setGraphicsEffect(blur);
            m_blurShot = shot;
            retakeBlurShot();
            // A page put up in the same turn is laid out by then.
            QTimer::singleShot(0, this, &MainWindow::retakeBlurShot);
        }
        const double now = fresh ? 8.0
                           : m_blurMotion->currentValue().isValid()
                               ? m_blurMotion->currentValue().toDouble()
                               : (blurred ? 0.0 : 8.0);
        runMotion(*m_blurMotion, now, blurred ? 8.0 : 0.0, Motion::reduced());
    }
}

void MainWindow::endPageFade() {
    if (m_pageMotion) {
        m_pageMotion->stop();
        m_pageMotion->deleteLater();
        m_pageMotion = nullptr;
    }
    delete m_pageVeil;
}

void MainWindow::showPageChange(QWidget* page) {
    // Signing in or out fades the other content in with the state-change spring; under reduced
    // motion with the short ease. A quick change back ends the fade still running, so its end
    // cannot take the new one's effect away.
    endPageFade();
    // Under the blur of a sheet the change is not seen.
    if (m_blurred) {
        return;
    }
    // The page comes up from under a cover of the window's background: an opacity effect around
    // the page would have the effects of its own parts (a fading section, a dimmed row) paint
    // into it, which Qt cannot do.
    auto* veil = new PageVeil(page);
    m_pageVeil = veil;
    auto* motion = new QVariantAnimation(page);
    m_pageMotion = motion;
    connect(motion, &QVariantAnimation::valueChanged, veil, [veil](const QVariant& value) {
        veil->setCover(1 - value.toDouble());
    });
    connect(motion, &QVariantAnimation::finished, page, [veil = QPointer<PageVeil>(veil), motion] {
        delete veil;
        motion->deleteLater();
    });
    runMotion(*motion, 0.0, 1.0, Motion::forStateChange(m_services.motion().reduced()));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce) {
        return;
    }
    m_shownOnce = true;
    m_session->model().setSidebarVisible(sidebarShown());
    m_session->restore();
    // Neither tells the window anything: their failures stay with the account. Neither answer
    // can come before the window is drawn, so they wait for the first picture of its screen
    // whole, and so does loading the network library they need.
    connect(new AfterFirstPaint(this, AfterFirstPaint::Until::screenWhole),
            &AfterFirstPaint::firstPaintPassed, this, [this] {
        fireAndForget(m_services.account().checkGoogleSignIn());
        fireAndForget(m_services.account().refreshTokenIfNeeded());
    });
    m_presenters->refresh();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        emit activated(this);
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pages && m_blurShot &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // A window that opens behind its sheet lays its pages out after the blur has begun;
        // they are pictured again once they have their place.
        QTimer::singleShot(0, this, &MainWindow::retakeBlurShot);
    }
    if (watched == m_sidebar && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                                 event->type() == QEvent::Hide)) {
        m_session->model().setSidebarWidth(m_sidebar->width() + sidebarColumnExtra);
        m_session->model().setSidebarVisible(sidebarShown());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::focusNextPrevChild(bool next) {
    if (m_detail != nullptr) {
        orderTabStopsByPlace(*m_detail);
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_services.defaults().setData(m_session->prefix() + "/geometry", saveGeometry());
    emit closing(this);
    QMainWindow::closeEvent(event);
}

} // namespace vantora
