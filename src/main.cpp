#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>
#include <QThreadPool>

#include "app/AppServices.h"
#include "app/AppUpdater.h"
#include "app/KeyringFirstAnswer.h"
#include "app/StartRequests.h"
#include "assistant/CommandLine.h"
#include "assistant/LaunchMode.h"
#include "assistant/MCPBridge.h"
#include "assistant/MCPHost.h"
#include "model/DiskCache.h"
#include "platform/WorkerPool.h"
#include "platform/AppPaths.h"
#include "platform/AppearanceWatcher.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/GraphicalSession.h"
#include "platform/HeapPages.h"
#include "platform/ProgramLauncher.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/SingleInstance.h"
#include "platform/UsableCores.h"
#include "platform/UserDefaults.h"
#include "ui/kit/ApplicationPalette.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/AfterFirstPaint.h"
#include "ui/shell/ApplicationIcon.h"
#include "ui/shell/FirstPaintReport.h"
#include "ui/shell/FirstScreenRead.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/StartWarmUp.h"
#include "ui/shell/WindowManager.h"

namespace {

// A start that cannot go on says why and ends. Without a screen nobody could close a box, so
// the message on stderr must do there.
int refuseStart(const QString& message) {
    QApplication::setWindowIcon(vantora::applicationIcon());
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Vantora"), message);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    return 1;
}

// Without its store the program cannot work.
int refuseStore(const vantora::Error& error) {
    return refuseStart(QStringLiteral("Could not open the Vantora database: ") + error.message());
}

// The same once the event loop runs: the box opens, and the program ends when it closes.
void refuseStoreLater(const QString& reason) {
    const QString message = QStringLiteral("Could not open the Vantora database: ") + reason;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        QApplication::exit(1);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Vantora"), message);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, [] { QApplication::exit(1); });
    box->open();
}

// How long the first window waits for the keyring's first answer before it opens on the page
// that says the sign-in is being read. A keyring at hand answers well within it; one that must
// first be started or unlocked does not, and the window shows the wait rather than nothing.
constexpr int keyringPatienceMs = 300;

} // namespace

int main(int argc, char* argv[]) {
    // The name the program was started by decides the mode, so argv is read before Qt sees it;
    // the command modes touch no store, setting or window.
    QStringList words;
    for (int index = 0; index < argc; ++index) {
        words.append(QString::fromLocal8Bit(argv[index]));
    }
    const vantora::LaunchMode mode = vantora::launchMode(words);
    if (mode.kind != vantora::LaunchMode::Kind::Gui) {
        // The other end of a pipe or of the socket may go at any moment; a failed write is
        // handled where it happens, never by a signal.
        std::signal(SIGPIPE, SIG_IGN);
        // With no copy running, the program is started in the background and waited for; a copy
        // running with its MCP server off is told at once.
        const vantora::MCPBridge::StartApp startApp = vantora::MCPBridge::startUnlessRunning(
            vantora::AppPaths::instanceFile(),
            {vantora::AppPaths::runtime(), vantora::AppPaths::applicationSupport()},
            vantora::UserDefaults::standardFilePath());
        if (mode.kind == vantora::LaunchMode::Kind::Mcp) {
            return vantora::MCPBridge::runMCPBridge({}, vantora::MCPHost::socketPath(), 12,
                                                    startApp);
        }
        return vantora::CommandLine::runCommand(mode.words, {}, vantora::MCPHost::socketPath(), 8,
                                                startApp);
    }
    // The start reads a large run into fresh memory; the heaps take it in large steps until the
    // first screen is whole.
    vantora::HeapPages::growInLargeStepsKeepingOneFree();
    // Started by the command line or the bridge: the windows open behind the user's work.
    QStringList request = words.mid(1);
    const bool inBackground = request.removeAll(vantora::ProgramLauncher::backgroundWord()) > 0;

    // Without a display Qt would abort without a word; the command line that started this copy
    // learns why from its exit status.
    std::optional<vantora::HeldConnection> display = vantora::GraphicalSession::reach(request);
    if (!display) {
        std::fprintf(stderr, "%s\n", vantora::GraphicalSession::missingSentence().toLocal8Bit().constData());
        return vantora::ProgramLauncher::noGraphicalSessionStatus;
    }
    QApplication app(argc, argv);
    // Qt's own connection to the display is made: the check's may go without the server
    // resetting itself for want of clients.
    display->release();
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    // Qt's own pool (its painting splits large fills across it): one worker per core the process
    // may run on. The program's work has a pool of its own, workerPool().
    QThreadPool::globalInstance()->setMaxThreadCount(vantora::usableCores());
    // Start-up benchmarks ask for a line when the first window is painted.
    vantora::FirstPaintReport::startIfAsked(&app);
    QApplication::setOrganizationDomain(QStringLiteral("telmarworks.com"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantora"));

    // A second start hands its words (a link, a callback) to the running copy and ends; one in
    // the background only wanted a copy running, and one is.
    vantora::SingleInstance instance(vantora::AppPaths::runtime());
    instance.guardFolder(vantora::AppPaths::applicationSupport());
    instance.guardInstanceFile(vantora::AppPaths::instanceFile());
    // A file in a folder's place cannot be locked, and its failed lock would be taken for a
    // running copy that never answers.
    if (const QString blocked = instance.blockedFolder(); !blocked.isEmpty()) {
        return refuseStart(QStringLiteral("Vantora cannot start: %1 is not a folder. Move it "
                                          "aside and start Vantora again.")
                               .arg(blocked));
    }
    if (inBackground) {
        if (!instance.claim()) {
            return 0;
        }
    } else if (const std::optional<vantora::HandOverOutcome> outcome = instance.claimOrHandOver(
                   request + QStringList{vantora::StartRequests::settingsWord()})) {
        // A copy that ended while this start handed over to it left its place to this start,
        // which then keeps its words; only a copy still running is told them.
        switch (*outcome) {
        case vantora::HandOverOutcome::Taken:
            // Whoever started this from a terminal, perhaps with a new environment, learns
            // that the running copy keeps the settings it started with; its window says so
            // too when the settings differ.
            if (::isatty(STDERR_FILENO) == 1) {
                std::fputs("Vantora is already running, and this start was handed to it. "
                           "Settings given to this start, such as its environment, take effect "
                           "only once Vantora is quit and started again.\n",
                           stderr);
            }
            return 0;
        case vantora::HandOverOutcome::TooLong:
            std::fputs("The link is too long to hand to Vantora.\n", stderr);
            return 1;
        case vantora::HandOverOutcome::NotFound:
        case vantora::HandOverOutcome::Ended:
            std::fputs("Vantora is already running, but this start could not reach it.\n", stderr);
            return 1;
        case vantora::HandOverOutcome::NoAnswer:
            std::fputs("Vantora is already running but did not answer.\n", stderr);
            return 1;
        }
        return 1;
    }
    // The driver and the fonts load beside the window's thread, which needs them shortly.
    const vantora::StartWarmUp warmUp;
    // Qt follows no desktop dark preference on Linux by itself; the kit's palette carries it,
    // and a new palette repaints every window when the desktop switches. The desktop is asked
    // now and answers while the store opens; the palette is set before the first window or box.
    // Listening for later switches waits until the first window is on screen.
    vantora::AppearanceWatcher appearance;
    const auto applyAppearance = [&appearance, &app] {
        vantora::applyApplicationPalette(appearance.dark());
        QObject::connect(&appearance, &vantora::AppearanceWatcher::darkChanged, &app,
                         [](bool dark) { vantora::applyApplicationPalette(dark); });
    };
    vantora::applyKitStyle();

    vantora::DiskCache::moveOldDefaultRoot();
    // The store opens before anything that reads it; without it the program cannot work.
    std::unique_ptr<vantora::AppServices> services;
    try {
        services = std::make_unique<vantora::AppServices>(
            vantora::AppServices::defaultStoreFile(), vantora::AppServices::StartWork::whenAsked);
    } catch (const vantora::Error& error) {
        applyAppearance();
        appearance.start();
        return refuseStore(error);
    }
    applyAppearance();
    // The run the first window opens on is read and scored on workers from now, while the window
    // waits for the keyring and is built; a start that turns out signed out stops the read.
    vantora::FirstScreenRead firstRead(*services);

    vantora::WindowManager windows(*services);
    // A later start hands over its words: links go to the window in front, a bare start opens
    // a new window.
    QObject::connect(&instance, &vantora::SingleInstance::requestReceived, &windows,
                     &vantora::WindowManager::handleRequest);
    // Listening for the appearance's changes follows the first picture at once. The icon's
    // drawing, rendered at every size the desktop may ask for and sent to it, waits until the
    // window's screen is shown whole, as do the update check's schedule and the walk over the
    // store's pages, so that they take no processor from it: a damaged file closes the windows
    // and is refused as when it fails to open, and nothing is written to it meanwhile.
    const auto afterFirstPaint = [&appearance] { appearance.start(); };
    const auto afterScreenWhole = [&services, &windows, &firstRead] {
        QApplication::setWindowIcon(vantora::applicationIcon());
        firstRead.release();
        // The start's run is read: the heaps keep no large steps free from now on. Giving back
        // what they hold free walks every heap, tens of milliseconds: a worker does it.
        vantora::workerPool()->start(
            [] { vantora::HeapPages::growInSmallStepsGivingBackTheFree(); });
        services->updater().startSchedule();
        vantora::fireAndForget(services->store().checkPages(), [&windows](const QString& message) {
            for (vantora::MainWindow* window : windows.windows()) {
                window->hide();
            }
            refuseStoreLater(message);
        });
    };
    const auto openWindows = [&windows, &services, &request, inBackground, afterFirstPaint,
                              afterScreenWhole] {
        try {
            windows.restoreWindows(inBackground);
        } catch (const vantora::Error& error) {
            QApplication::setWindowIcon(vantora::applicationIcon());
            afterFirstPaint();
            refuseStoreLater(error.message());
            return;
        }
        const QList<vantora::MainWindow*> opened = windows.windows();
        if (opened.isEmpty()) {
            afterFirstPaint();
            afterScreenWhole();
        } else {
            QObject::connect(new vantora::AfterFirstPaint(opened.first()),
                             &vantora::AfterFirstPaint::firstPaintPassed, qApp, afterFirstPaint);
            QObject::connect(new vantora::AfterFirstPaint(
                                 opened.first(), vantora::AfterFirstPaint::Until::screenWhole),
                             &vantora::AfterFirstPaint::firstPaintPassed, qApp, afterScreenWhole);
        }
        // The first start's own link is handled like one handed over.
        services->startRequests().handle(request);
    };
    // The keyring is asked at once, and the first window waits a moment for its answer: one
    // that answers in time has the window open on the page the answer gives, the sign-in gate or
    // the working panes, with nothing built or drawn for the wait; one slower has it show that
    // it reads the sign-in until the answer comes.
    services->readKeyring();
    QObject::connect(new vantora::KeyringFirstAnswer(services->account(), keyringPatienceMs),
                     &vantora::KeyringFirstAnswer::answeredOrLate, qApp, openWindows);
    // The assistant socket follows the user's setting, read here once.
    services->mcpHost().applySetting();
    const int status = QApplication::exec();
    // Work still running on the pool reads tables the program keeps in statics, which go at exit
    // before the pool's own end would wait for it: what has not started is dropped, the rest ends.
    vantora::workerPool()->clear();
    vantora::workerPool()->waitForDone();
    return status;
}
