// Starts the real program as a signed-in user with 150,000 judged searches in the store, on a
// private X display, D-Bus session and unlocked keyring, and times it to its first painted main
// window and to the first picture of the screen it opens on whole (the sign-in gate's sheet, the
// Plan page with its cards, the Keywords table with its lines: no frame standing in for them
// counts); then watches it for two minutes while nobody touches it: the processor it uses over
// the whole time and over its second minute (settled, once the first background checks are
// done), the longest stretch its window's thread stayed busy without a break (a freeze the user
// would see), and its resident memory at the end. The same is done signed out, where the
// sign-in gate greets the user (before the store is filled and after, and after signing out
// with the window on an app's Plan), and signed in on each screen a window can be left on: an
// app's Plan and Keywords pages, the watch list and the explore page. Before each start a bare window (a main window with one label, built against the
// same Qt and started the same way) is timed to its first paint, so that a busy or slow computer
// weighs on both alike; the program's figures are also given as times the bare window's. Goals:
// first paint within 1.5 times the bare window's at the median and twice at the slowest, the
// screen whole within 3 times the bare window's first paint at the median and 4 times at the
// slowest, at most 120 MiB resident two minutes after it, at most 1 % of a core once settled and
// no stretch of the window's thread over 50 ms. Each figure is the fastest, middle and slowest of 5 starts. A start
// whose program logs a warning fails the benchmark. Words on the command line run only the cases
// whose titles hold one of them; --program=PATH times another build of the program (an older
// one), and given more than once times each build named, their starts taken in turn, to compare
// them under the same load; --seconds=N watches N seconds instead of 120; --searches=N makes each
// run of the store N searches instead of 5,000.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "LargeStore.h"
#include "Spread.h"
#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "platform/Keychain.h"

namespace {

using namespace vantora;

constexpr int kRuns = 5;
// How long each start is watched after its first paint; the second half of it is the settled
// part. The first minutes hold the daily checks and the rank results they bring.
int watchedSeconds = 120;
// How often the window's thread is looked at: a stretch is known to within this.
constexpr long kSampleNs = 5'000'000;

// The cases named on the command line (any part of a title, e.g. "Keywords"), every case when
// none is named: a shorter run while working on one screen. The programs timed are this build's
// unless others are named.
QStringList chosenCases;
QStringList startedPrograms{QString::fromLocal8Bit(VANTORA_PROGRAM)};
const QString peerProgram = QString::fromLocal8Bit(VANTORA_PEER);

// A helper program started for the whole benchmark and ended with it.
struct Helper {
    qint64 pid = 0;
    ~Helper() {
        if (pid > 0) {
            ::kill(pid_t(pid), SIGTERM);
        }
    }
};

QString startupRun(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(20'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString startupShellValue(const QString& text, const QString& name) {
    const QRegularExpression pattern(name + QStringLiteral("='?([^';\\n]*)'?;?"));
    return pattern.match(text).captured(1);
}

// A private session bus with an unlocked keyring, as the program finds on a desktop.
bool startKeyring(Helper& bus, Helper& keyring) {
    const QString launched = startupRun(QStringLiteral("dbus-launch"), {QStringLiteral("--sh-syntax")});
    const QString address = startupShellValue(launched, QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    bus.pid = startupShellValue(launched, QStringLiteral("DBUS_SESSION_BUS_PID")).toLongLong();
    if (address.isEmpty()) {
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    // A throwaway password makes and unlocks a fresh login keyring in the temporary home.
    const QString daemon = startupRun(QStringLiteral("gnome-keyring-daemon"),
                                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")},
                                      "vantora-bench");
    qputenv("GNOME_KEYRING_CONTROL",
            startupShellValue(daemon, QStringLiteral("GNOME_KEYRING_CONTROL")).toUtf8());
    for (int attempt = 0; attempt < 50 && keyring.pid == 0; ++attempt) {
        const QString owner = startupRun(
            QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
             QStringLiteral("string:org.freedesktop.secrets")});
        keyring.pid = owner.simplified().split(u' ').value(1).toLongLong();
        if (keyring.pid == 0) {
            QThread::msleep(100);
        }
    }
    return keyring.pid > 0;
}

// An X server of its own on the first free display number. It never resets itself: a desktop's
// server always has clients (the window manager, the panel), while one with none resets each time
// its last client leaves, and the start that follows waits for the reset, the longer the sooner
// it comes; the two starts of a pair would then not wait alike.
std::optional<QString> startDisplay(Helper& server) {
    for (int number = 90; number < 120; ++number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            continue;
        }
        qint64 pid = 0;
        if (!QProcess::startDetached(QStringLiteral("Xvfb"),
                                     {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                                      QStringLiteral("0"), QStringLiteral("1920x1200x24"),
                                      QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                      QStringLiteral("-noreset")},
                                     QString(), &pid)) {
            return std::nullopt;
        }
        server.pid = pid;
        for (int wait = 0; wait < 100 && !QFile::exists(socket); ++wait) {
            QThread::msleep(50);
        }
        return QFile::exists(socket) ? std::optional(QStringLiteral(":%1").arg(number))
                                     : std::nullopt;
    }
    return std::nullopt;
}

// Processor seconds a process has used so far.
double startupCpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = stat.readAll();
    const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are the 14th and 15th fields; the list starts at the 3rd.
    return double(rest.value(11).toLongLong() + rest.value(12).toLongLong()) /
           double(sysconf(_SC_CLK_TCK));
}

// Nanoseconds the thread has run or waited for a core so far: all the time it was not asleep
// waiting for an event. The window's thread is the process's first, whose id is the process's.
qint64 startupBusyNs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    return fields.value(0).toLongLong() + fields.value(1).toLongLong();
}


qint64 startupNowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Start {
    double wallMs = -1;
    double ownMs = -1;
    double residentMiB = -1;
    double processorMs = -1;
    // The same to the first picture of the screen whole.
    double screenWallMs = -1;
    double screenOwnMs = -1;
    double screenProcessorMs = -1;
    double wholePercent = -1;
    double settledPercent = -1;
    double longestStallMs = -1;
    double residentAtEndMiB = -1;
    // What the program logged as a warning (or worse) from its start to its end.
    QStringList warnings;
};

// Watches the running program from its first paint on: its processor time at the start, the
// middle and the end, its memory at the end, and the window's thread every few milliseconds.
// A sample in which the thread was busy throughout extends the current stretch; one with a
// break ends it.
void startupWatch(qint64 pid, Start& start) {
    const qint64 begin = startupNowNs();
    const qint64 half = begin + qint64(watchedSeconds) * 500'000'000;
    const qint64 end = begin + qint64(watchedSeconds) * 1'000'000'000;
    const double cpuBegin = startupCpuSeconds(pid);
    double cpuHalf = -1;
    qint64 lastAt = begin;
    qint64 lastBusy = startupBusyNs(pid);
    qint64 stretch = 0;
    qint64 longest = 0;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (true) {
        next.tv_nsec += kSampleNs;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        const qint64 at = startupNowNs();
        const qint64 busy = startupBusyNs(pid);
        if (busy < 0) {
            return; // the program ended
        }
        const qint64 span = at - lastAt;
        const qint64 used = std::min(busy - lastBusy, span);
        stretch += used;
        if (used * 10 < span * 9) {
            longest = std::max(longest, stretch);
            stretch = 0;
        }
        lastAt = at;
        lastBusy = busy;
        if (cpuHalf < 0 && at >= half) {
            cpuHalf = startupCpuSeconds(pid);
        }
        if (at >= end) {
            break;
        }
    }
    longest = std::max(longest, stretch);
    const double cpuEnd = startupCpuSeconds(pid);
    start.wholePercent = (cpuEnd - cpuBegin) / watchedSeconds * 100;
    start.settledPercent = (cpuEnd - cpuHalf) / (watchedSeconds / 2.0) * 100;
    start.longestStallMs = double(longest) / 1e6;
    start.residentAtEndMiB = bench::mebibytes(bench::statusBytes("VmRSS:", QString::number(pid)));
}

// One start of the program (or of the bare window) to its first paint and, for the program, to
// its screen whole; the program is then watched, the bare window ended at once.
Start startOnce(const QString& started, const QProcessEnvironment& environment,
                const QString& socket, bool watched) {
    // The bare window tells only its first paint: it has no screen to wait for.
    const bool screenTold = started != peerProgram;
    QFile::remove(socket);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    // The line comes on stderr; waiting on that channel wakes the moment it arrives.
    program.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    program.start(started, {});
    Start start;
    QByteArray said;
    const QRegularExpression line(
        QStringLiteral("first paint (-?\\d+) ms, resident (-?\\d+) KiB, processor (-?\\d+) ms"));
    const QRegularExpression wholeLine(
        QStringLiteral("screen whole (-?\\d+) ms, resident (-?\\d+) KiB, processor (-?\\d+) ms"));
    while (program.state() != QProcess::NotRunning && timer.elapsed() < 60'000) {
        program.waitForReadyRead(1000);
        said += program.readAllStandardError();
        const double now = double(timer.nsecsElapsed()) / 1e6;
        const QString text = QString::fromUtf8(said);
        const QRegularExpressionMatch found = line.match(text);
        if (found.hasMatch() && start.wallMs < 0) {
            start.wallMs = now;
            start.ownMs = found.captured(1).toDouble();
            start.residentMiB = found.captured(2).toDouble() / 1024;
            start.processorMs = found.captured(3).toDouble();
        }
        const QRegularExpressionMatch whole = wholeLine.match(text);
        if (whole.hasMatch() && start.screenWallMs < 0) {
            start.screenWallMs = now;
            start.screenOwnMs = whole.captured(1).toDouble();
            start.screenProcessorMs = whole.captured(3).toDouble();
        }
        if (start.wallMs >= 0 && (!screenTold || start.screenWallMs >= 0)) {
            break;
        }
    }
    if (start.wallMs >= 0 && watched) {
        startupWatch(program.processId(), start);
    } else if (start.wallMs < 0) {
        std::fprintf(stderr, "the program showed no window:\n%s\n", said.constData());
    }
    program.terminate();
    if (!program.waitForFinished(10'000)) {
        program.kill();
        program.waitForFinished(5'000);
    }
    said += program.readAllStandardError();
    // The program is started with each message marked by its kind.
    for (const QByteArray& logged : said.split('\n')) {
        if (logged.startsWith("warning: ") || logged.startsWith("critical: ") ||
            logged.startsWith("fatal: ")) {
            start.warnings.append(QString::fromUtf8(logged));
        }
    }
    return start;
}

void printRow(const char* what, const QList<double>& values, const char* unit) {
    const bench::Spread spread = bench::Spread::of(values);
    std::printf("  %-34s %9.1f %9.1f %9.1f %s\n", what, spread.min, spread.median, spread.max,
                unit);
}

// The program's fastest, middle and slowest figure each over the bare window's.
void printRatio(const char* what, const QList<double>& values, const QList<double>& peer) {
    if (values.isEmpty() || peer.isEmpty()) {
        return;
    }
    const bench::Spread ours = bench::Spread::of(values);
    const bench::Spread bare = bench::Spread::of(peer);
    std::printf("  %-34s %9.2f %9.2f %9.2f times\n", what, ours.min / bare.min,
                ours.median / bare.median, ours.max / bare.max);
}

bool chosen(const char* title) {
    if (chosenCases.isEmpty()) {
        return true;
    }
    for (const QString& word : chosenCases) {
        if (QString::fromLatin1(title).contains(word, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Whether any start logged a warning; the benchmark then fails.
bool warned = false;

// Says what a start logged as a warning, once per text.
void reportWarnings(const char* title, const Start& start) {
    if (start.warnings.isEmpty()) {
        return;
    }
    warned = true;
    std::fprintf(stderr, "%s: the program logged warnings:\n", title);
    for (const QString& warning : QSet<QString>(start.warnings.begin(), start.warnings.end())) {
        std::fprintf(stderr, "  %s\n", qUtf8Printable(warning));
    }
}

// One program's figures over the starts of a case.
struct Figures {
    QList<double> wall, own, resident, processor, whole, settled, stall, residentAtEnd;
    QList<double> screenWall, screenOwn, screenProcessor;

    void add(const Start& start) {
        wall.append(start.wallMs);
        own.append(start.ownMs);
        resident.append(start.residentMiB);
        processor.append(start.processorMs);
        if (start.screenWallMs >= 0) {
            screenWall.append(start.screenWallMs);
            screenOwn.append(start.screenOwnMs);
            screenProcessor.append(start.screenProcessorMs);
        }
        whole.append(start.wholePercent);
        settled.append(start.settledPercent);
        stall.append(start.longestStallMs);
        residentAtEnd.append(start.residentAtEndMiB);
    }
};

// Starts each program in turn, after a bare window each time, so that a computer busy at one
// moment weighs on every program alike; one table per program.
void measure(const char* title, const QProcessEnvironment& environment, const QString& socket,
             const QStringList& measured = startedPrograms) {
    if (!chosen(title)) {
        return;
    }
    QList<Figures> figures(measured.size());
    QList<double> bareWall, bareOwn, bareProcessor;
    // Warm-up: the files come into the page cache.
    for (const QString& program : measured) {
        reportWarnings(title, startOnce(program, environment, socket, true));
    }
    startOnce(peerProgram, environment, socket, false);
    for (int run = 0; run < kRuns; ++run) {
        for (qsizetype index = 0; index < measured.size(); ++index) {
            const Start bare = startOnce(peerProgram, environment, socket, false);
            if (bare.wallMs >= 0) {
                bareWall.append(bare.wallMs);
                bareOwn.append(bare.ownMs);
                bareProcessor.append(bare.processorMs);
            }
            const Start start = startOnce(measured.at(index), environment, socket, true);
            reportWarnings(title, start);
            if (start.wallMs >= 0) {
                figures[index].add(start);
            }
        }
    }
    for (qsizetype index = 0; index < measured.size(); ++index) {
        const Figures& of = figures.at(index);
        std::printf("%s (%lld starts)%*s %9s %9s %9s\n", title, qint64(of.wall.size()),
                    int(26 - qstrlen(title)), "", "min", "median", "max");
        if (measured.size() > 1) {
            std::printf("  %s\n", qUtf8Printable(measured.at(index)));
        }
        printRow("first paint, seen from outside", of.wall, "ms");
        printRow("first paint, process age", of.own, "ms");
        printRow("resident at first paint", of.resident, "MiB");
        // On a shared, busy computer the wall times wait for a core; this is the work itself.
        printRow("processor time to first paint", of.processor, "ms");
        printRow("bare window: first paint, outside", bareWall, "ms");
        printRow("bare window: process age", bareOwn, "ms");
        printRow("bare window: processor time", bareProcessor, "ms");
        printRatio("first paint over the bare window's", of.wall, bareWall);
        printRatio("process age over the bare window's", of.own, bareOwn);
        printRatio("processor over the bare window's", of.processor, bareProcessor);
        if (!of.screenWall.isEmpty()) {
            printRow("screen whole, seen from outside", of.screenWall, "ms");
            printRow("screen whole, process age", of.screenOwn, "ms");
            printRow("processor time to screen whole", of.screenProcessor, "ms");
            printRatio("screen whole over bare first paint", of.screenWall, bareWall);
            printRatio("screen whole, age over the bare's", of.screenOwn, bareOwn);
            printRatio("its processor over the bare's", of.screenProcessor, bareProcessor);
        }
        const QByteArray seconds = QByteArray::number(watchedSeconds);
        const QByteArray halfSeconds = QByteArray::number(watchedSeconds / 2);
        printRow(("idle, of one core, 0-" + seconds + " s").constData(), of.whole, "%");
        printRow(("settled, of one core, " + halfSeconds + "-" + seconds + " s").constData(),
                 of.settled, "%");
        printRow("longest stall of the window", of.stall, "ms");
        printRow(("resident at " + seconds + " s").constData(), of.residentAtEnd, "MiB");
    }
    std::fflush(stdout);
}

// Leaves the window's stored state on a screen, as a user who quit there would; the program
// restores it on its next start.
void leaveWindowOn(const QString& configFile, const QString& section, bool watching,
                   bool exploring) {
    QSettings settings(configFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("window/0/section"), section);
    settings.setValue(QStringLiteral("window/0/watching"), watching);
    settings.setValue(QStringLiteral("window/0/exploring"), exploring);
    settings.sync();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantora"));
    const QString programOption = QStringLiteral("--program=");
    const QString secondsOption = QStringLiteral("--seconds=");
    const QString searchesOption = QStringLiteral("--searches=");
    QStringList namedPrograms;
    bench::LargeStore shape{10, 3, 5'000};
    for (const QString& word : QCoreApplication::arguments().mid(1)) {
        if (word.startsWith(programOption)) {
            namedPrograms.append(word.mid(programOption.size()));
        } else if (word.startsWith(secondsOption)) {
            watchedSeconds = std::max(word.mid(secondsOption.size()).toInt(), 2);
        } else if (word.startsWith(searchesOption)) {
            shape.resultsPerRun = std::max(word.mid(searchesOption.size()).toInt(), 1);
        } else {
            chosenCases.append(word);
        }
    }
    if (!namedPrograms.isEmpty()) {
        startedPrograms = namedPrograms;
    }

    Helper bus, keyring, display;
    if (!startKeyring(bus, keyring)) {
        std::printf("start-up: no private keyring could be started; skipped\n");
        return 0;
    }
    const std::optional<QString> screen = startDisplay(display);
    if (!screen) {
        std::printf("start-up: no X display could be started; skipped\n");
        return 0;
    }

    const QString storeFile = AppServices::defaultStoreFile();
    QDir().mkpath(QFileInfo(storeFile).absolutePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), *screen);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("VANTORA_STARTUP_REPORT"), QStringLiteral("1"));
    // Each message comes marked by its kind, so that any warning fails the benchmark.
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type}: %{message}"));
    // Nothing leaves this computer: every service points at a closed local port.
    const QString nowhere = QStringLiteral("http://127.0.0.1:9");
    for (const char* service :
         {"VantoraAPIBaseURL", "VantoraSupabaseURL", "VantoraAppStoreURL", "VantoraAppStoreHintsURL",
          "VantoraAppStoreConnectURL", "VantoraUpdateFeedURL"}) {
        environment.insert(QString::fromLatin1(service), nowhere);
    }
    const QString socket = runtime + QStringLiteral("/Vantora/Vantora.socket");
    const QString configFile = home + QStringLiteral("/.config/Vantora/Vantora.conf");

    // The bare window in the program's place: its ratios show how fair the harness is, 1 where
    // the two places wait alike.
    measure("Bare window against itself", environment, socket, {peerProgram});
    measure("Signed out, gate, no store yet", environment, socket);
    for (const char* part : {"", "-journal", "-wal", "-shm"}) {
        QFile::remove(storeFile + QString::fromLatin1(part));
    }
    QElapsedTimer building;
    building.start();
    const int results = shape.build(storeFile);
    std::printf("Start-up over a store of %d results (%d apps, %d runs each), built in %lld ms\n",
                results, shape.apps, shape.runsPerApp, qint64(building.elapsed()));

    measure("Signed out, sign-in gate", environment, socket);
    Keychain::save(QStringLiteral("bench-device-secret"), AccountSession::deviceSecretKey());
    Keychain::save(QStringLiteral("ann@example.com"), AccountSession::accountEmailKey());
    Keychain::save(QStringLiteral("6f1c2a4e-9d3b-4c55-8f0e-2b7a1d9c3e40"),
                   AccountSession::deviceIdKey());
    const struct {
        const char* title;
        const char* section;
        bool watching;
        bool exploring;
    } screens[] = {
        {"Signed in, app page (Plan)", "Plan", false, false},
        {"Signed in, Keywords", "Keywords", false, false},
        {"Signed in, watch list", "Plan", true, false},
        {"Signed in, explore", "Plan", false, true},
    };
    for (const auto& shown : screens) {
        leaveWindowOn(configFile, QString::fromLatin1(shown.section), shown.watching,
                      shown.exploring);
        measure(shown.title, environment, socket);
    }
    // Signed out with the window left on an app's Plan, as after signing out there: the run is
    // read ahead until the keyring says nobody is signed in, and the gate is the screen.
    leaveWindowOn(configFile, QStringLiteral("Plan"), false, false);
    for (const QString& key : {AccountSession::deviceSecretKey(), AccountSession::accountEmailKey(),
                               AccountSession::deviceIdKey()}) {
        Keychain::remove(key);
    }
    measure("Signed out, gate, left on Plan", environment, socket);
    if (warned) {
        std::printf("start-up: FAILED, the program logged warnings (above, on stderr)\n");
        return 1;
    }
    return 0;
}
