// Times the busiest screens in a real window: the program's main window over a store of a busy
// user's size, shown on a private X server this benchmark starts (Xvfb) and driven by input
// sent through the server (XTest). Every outside service is on this machine: the App Store and
// App Store Connect are the tests' own fakes on a loopback server in the benchmark's process,
// the account service a refusing port. Each case runs in a fresh process, five times, once on
// the X server and once offscreen (input posted to the window), and the two sets of figures are
// printed side by side. What each case drives:
//   - Keywords, a run of 15,000 searches: each heading click, wheel notch and scroll-bar jump
//     with its repaint, sorted by each column in turn;
//   - Plan, a run of 5,000 searches that are mostly weak fits: scroll-bar jumps through its Weak
//     fit card, with wheel notches to and fro at each place;
//   - Rankings with 400 and with 5,000 followed searches: wheel notches and scroll-bar jumps over
//     the table while a rank check runs against the fake store and its results arrive (how many
//     arrived while the page was driven is printed);
//   - Watch with 120 watched apps (40 days of history each): the same over the page while the
//     day's check looks every app up in the fake store and its results arrive (likewise
//     counted);
//   - Review and Publish: a click on the Plan's button opens the review sheet over the fake App
//     Store Connect, and 1,000 characters are typed into its keyword field one key at a time;
//     each key's step, and each quarter's keys on their own.
// After each run of a case on the X server, a bare Qt window (a plain table in Qt's own style) is
// opened and scrolled there by the same input and timed by the same watch; its figures are
// printed under the case's, with how many times its figure the case's is: what this machine
// gives any Qt window in the same minutes, so that a slow spell of the machine is told apart
// from the program's own.
// Each figure is the fastest, middle and slowest of the five runs of: the slowest step (input
// sent -> the loop idle again with it handled and the window repainted), the middle step, the
// longest turn of the event loop (the longest stretch in which a timer asking to fire every
// millisecond could not), the longest turn in the first 2 s after the window opened onto the
// page, processor time (user+sys) and how far resident memory grew. Goals, printed beside:
// every step and turn within 16 ms at the slowest, no stall over 50 ms in the first 2 s, and
// memory that does not grow with what the page holds. Words on the command line run only the
// cases whose titles hold one of them or that they name (keywords, plan, rankings400,
// rankings5000, watch, publish); --runs=N runs each case N times.
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "BareWindowCase.h"
#include "BenchSupport.h"
#include "RealWindowCase.h"
#include "Spread.h"

namespace {

using namespace vantora;
using namespace vantora::bench;

int runs = 5;

// The private X server, ended with the benchmark.
struct XServer {
    QProcess process;
    QString display;

    bool start() {
        if (QStandardPathsFind(QStringLiteral("Xvfb")).isEmpty()) {
            return false;
        }
        for (int number = 140 + int(QCoreApplication::applicationPid() % 100); number < 400;
             ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
                continue;
            }
            display = QStringLiteral(":%1").arg(number);
            process.start(QStringLiteral("Xvfb"),
                          {display, QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
            if (!process.waitForStarted(5000)) {
                return false;
            }
            // Ready once its socket is there.
            for (int wait = 0; wait < 100; ++wait) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                    return true;
                }
                QThread::msleep(50);
            }
            return false;
        }
        return false;
    }

    static QString QStandardPathsFind(const QString& name) {
        for (const QString& folder : qEnvironmentVariable("PATH").split(u':')) {
            const QString path = QDir(folder).filePath(name);
            if (QFileInfo(path).isExecutable()) {
                return path;
            }
        }
        return {};
    }

    ~XServer() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
    }
};

// One figure of one case on one platform, a value per run.
using Figures = std::map<QString, std::vector<double>>;

struct Outcome {
    Figures figures;
    QStringList notes;
};

// Runs the case once in a process of its own on the platform; its figures are the lines it
// prints as "figure<TAB>label<TAB>value".
void runChild(const QString& caseName, const QString& platform, const QString& display,
              Outcome& outcome) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=") + caseName});
    if (!child.waitForFinished(15 * 60 * 1000)) {
        child.kill();
        child.waitForFinished();
        outcome.notes.append(QStringLiteral("a run did not end within 15 minutes"));
        return;
    }
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    // The run's steps by kind; the run gives each kind's slowest and middle step.
    std::map<QString, QList<double>> steps;
    for (const QString& line : lines) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() == 3 && parts[0] == QLatin1String("figure")) {
            outcome.figures[parts[1]].push_back(parts[2].toDouble());
        } else if (parts.size() == 3 && parts[0] == QLatin1String("step")) {
            steps[parts[1]].append(parts[2].toDouble());
        } else if (parts.size() == 2 && parts[0] == QLatin1String("note") &&
                   !outcome.notes.contains(parts[1])) {
            outcome.notes.append(parts[1]);
        }
    }
    for (const auto& [label, times] : steps) {
        const Spread spread = Spread::of(times);
        outcome.figures[label + QStringLiteral(", slowest, ms")].push_back(spread.max);
        outcome.figures[label + QStringLiteral(", middle, ms")].push_back(spread.median);
    }
    if (child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0) {
        const QByteArray errors = child.readAllStandardError();
        QString why = child.exitStatus() == QProcess::CrashExit
                          ? QStringLiteral("a run crashed")
                          : QStringLiteral("a run ended with status %1").arg(child.exitCode());
        if (lines.contains(QLatin1String("measured"))) {
            why += QStringLiteral(" after it had measured, as the program's services were taken down");
        }
        if (!outcome.notes.contains(why)) {
            outcome.notes.append(why);
            const QList<QByteArray> tail = errors.trimmed().split('\n');
            for (qsizetype i = std::max<qsizetype>(0, tail.size() - 3); i < tail.size(); ++i) {
                outcome.notes.append(QStringLiteral("  ") + QString::fromUtf8(tail[i]));
            }
        }
    }
}

QString spreadText(std::vector<double> values) {
    if (values.empty()) {
        return QStringLiteral("%1").arg(QStringLiteral("-"), 26);
    }
    const Spread spread = Spread::of(QList<double>(values.begin(), values.end()));
    return QStringLiteral("%1 %2 %3")
        .arg(spread.min, 8, 'f', 1)
        .arg(spread.median, 8, 'f', 1)
        .arg(spread.max, 8, 'f', 1);
}

// How many times the second figure the first is, median to median (the offscreen or the bare
// window's against the real window's).
QString ratioText(const std::vector<double>& server, const std::vector<double>& offscreen) {
    if (server.empty() || offscreen.empty()) {
        return QStringLiteral("-");
    }
    const double real = Spread::of(QList<double>(server.begin(), server.end())).median;
    const double off = Spread::of(QList<double>(offscreen.begin(), offscreen.end())).median;
    return off > 0 ? QStringLiteral("x%1").arg(real / off, 0, 'f', 1) : QStringLiteral("-");
}

// The goal a figure is held to, by its label's unit: steps and turns within a frame, the first
// two seconds without a stall over 50 ms.
QString goalOf(const QString& label, const std::vector<double>& values) {
    if (values.empty()) {
        return {};
    }
    const double slowest = *std::max_element(values.begin(), values.end());
    if (label.contains(QLatin1String("first 2 s"))) {
        return slowest > 50 ? QStringLiteral("OVER 50 ms") : QStringLiteral("ok (<= 50 ms)");
    }
    if (label.endsWith(QLatin1String(", ms"))) {
        return slowest > 16 ? QStringLiteral("OVER A FRAME") : QStringLiteral("ok (<= 16 ms)");
    }
    return {};
}

void printCase(const QString& title, const Outcome& onServer, const Outcome& offscreen,
               const Outcome& peer, bool serverShown) {
    std::printf("\n%s\n", qPrintable(title));
    std::printf("%-52s %26s   %26s   %6s\n", "", serverShown ? "real window (xcb)" : "(no X server)",
                "offscreen", "ratio");
    std::printf("%-52s %8s %8s %8s   %8s %8s %8s   %6s\n", "", "min", "median", "max", "min",
                "median", "max", "median");
    QStringList labels;
    for (const auto& [label, values] : onServer.figures) {
        labels.append(label);
    }
    for (const auto& [label, values] : offscreen.figures) {
        if (!labels.contains(label)) {
            labels.append(label);
        }
    }
    // The figures in the order the case measured them: labels begin with their place.
    std::sort(labels.begin(), labels.end());
    for (const QString& label : labels) {
        const auto server = onServer.figures.find(label);
        const auto off = offscreen.figures.find(label);
        const std::vector<double> serverValues =
            server == onServer.figures.end() ? std::vector<double>() : server->second;
        const std::vector<double> offValues =
            off == offscreen.figures.end() ? std::vector<double>() : off->second;
        const QString shown = label.mid(label.indexOf(u' ') + 1);
        std::printf("%-52s %s   %s   %6s  %s\n", qPrintable(shown),
                    qPrintable(spreadText(serverValues)), qPrintable(spreadText(offValues)),
                    qPrintable(ratioText(serverValues, offValues)),
                    qPrintable(goalOf(label, serverValues)));
    }
    if (!peer.figures.empty()) {
        std::printf("%-52s %26s   %26s   %6s\n", "  beside it, a bare Qt window, same minutes:",
                    "bare Qt window (xcb)", "", "ours/it");
        for (const auto& [label, values] : peer.figures) {
            // The two number their figures each in its own order: they are matched by name.
            const QString shown = label.mid(label.indexOf(u' ') + 1);
            std::vector<double> ourValues;
            for (const auto& [ourLabel, each] : onServer.figures) {
                if (ourLabel.mid(ourLabel.indexOf(u' ') + 1) == shown) {
                    ourValues = each;
                }
            }
            std::printf("%-52s %s   %26s   %6s\n", qPrintable(QStringLiteral("  ") + shown),
                        qPrintable(spreadText(values)), "",
                        qPrintable(ratioText(ourValues, values)));
        }
    }
    for (const QString& note : onServer.notes) {
        std::printf("  real window: %s\n", qPrintable(note));
    }
    for (const QString& note : peer.notes) {
        std::printf("  bare Qt window: %s\n", qPrintable(note));
    }
    for (const QString& note : offscreen.notes) {
        std::printf("  offscreen: %s\n", qPrintable(note));
    }
}

} // namespace

int main(int argc, char** argv) {
    QStringList chosen;
    QString childCase;
    for (int i = 1; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (word.startsWith(QLatin1String("--child="))) {
            childCase = word.mid(8);
        } else if (word.startsWith(QLatin1String("--runs="))) {
            runs = std::max(1, word.mid(7).toInt());
        } else {
            chosen.append(word);
        }
    }
    if (childCase == QLatin1String("bare")) {
        return runBareWindowCase(argc, argv);
    }
    if (!childCase.isEmpty()) {
        return runRealWindowCase(childCase, argc, argv);
    }
    QCoreApplication application(argc, argv);
    XServer server;
    const bool serverShown = server.start();
    std::printf("Screens in a real window, %d runs of each case; figures in ms unless named\n",
                runs);
    if (!serverShown) {
        std::printf("Xvfb could not be started: only the offscreen figures are given\n");
    }
    for (const RealWindowCaseInfo& info : realWindowCases()) {
        if (!chosen.isEmpty() && std::none_of(chosen.begin(), chosen.end(), [&](const QString& w) {
                return info.title.contains(w, Qt::CaseInsensitive) || info.name == w;
            })) {
            continue;
        }
        Outcome onServer;
        Outcome offscreen;
        Outcome peer;
        for (int run = 0; run < runs; ++run) {
            if (serverShown) {
                runChild(info.name, QStringLiteral("xcb"), server.display, onServer);
                runChild(QStringLiteral("bare"), QStringLiteral("xcb"), server.display, peer);
            }
            runChild(info.name, QStringLiteral("offscreen"), QString(), offscreen);
        }
        printCase(info.title, onServer, offscreen, peer, serverShown);
        std::fflush(stdout);
    }
    return 0;
}
