// Times the assistant's keywords tool with every service out of reach, over a store of about
// 155,000 results: 50 apps with ten analyses of 300 searches each, the shape of a user who has
// analysed many apps many times, the newest analysis of the app read holding 5,000 searches, as
// a user's grown run does. The tool looks the newest run's scores up before it answers. Three ways
// of being offline are timed, each in five fresh starts of the program:
// - refused: nothing listens where the services should answer, so every connection is refused;
// - black-hole resolver: the services have names and the name server never answers (run in a
//   network namespace of its own, with a resolver on 127.0.0.1 that reads nothing);
// - dropped packets: a port on this machine accepts every connection and never answers.
// A read may wait for the look-ups at most 30 seconds, and a look-up that failed is not started
// again by the next read, so only the first reads of a start may be slow.
// Its peer, timed in the same run, is list_apps, which reads the store and nothing else.
// Run with "refused", "black-hole" or "dropped" to time that way alone.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QUuid>

#include "BenchSupport.h"
#include "app/AppServices.h"
#include "assistant/MCPServer.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "network/LinkedNetwork.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace {

using namespace vantora;

constexpr int kApps = 50;
constexpr int kRunsPerApp = 10;
constexpr int kSearchesPerRun = 300;
// The newest run of the app the tool reads.
constexpr int kSearchesInNewestRun = 5000;
constexpr int kReads = 200;
constexpr int kStarts = 5;
constexpr const char* kBlackHoleChild = "--black-hole-child";

const char* const kWords[] = {"habit",  "tracker", "daily",   "planner", "goals",  "routine",
                              "streak", "mood",    "journal", "sleep",   "water",  "focus",
                              "timer",  "study",   "workout", "budget",  "notes",  "diary"};
constexpr int kWordCount = int(sizeof kWords / sizeof *kWords);

// A loopback address where nothing listens: every connection there is refused.
QUrl refusingUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

// A loopback port that accepts every connection and never sends a byte, as a service behind a
// network that drops its answers looks from here.
class SilentServer {
public:
    SilentServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Read and dropped, so the request never fills a buffer and stalls the sender.
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [socket] { socket->readAll(); });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
};

void addRun(ModelContext& context, TrackedApp& app, int runIndex, int searches) {
    AnalysisResults results;
    results.listing.appId = app.appId();
    results.listing.country = QStringLiteral("us");
    results.listing.name = app.name();
    results.listing.description = QStringLiteral("Build habits that last.");
    results.weights = Weights{0.55, 0.30, 0.15};
    results.judge = QStringLiteral("kelo:kelo-latest");
    results.minScore = 55;
    results.generatedAt = QDateTime::currentDateTimeUtc().addDays(runIndex - kRunsPerApp);
    auto run = std::make_shared<AnalysisRun>(results);
    run->setStorefront(QStringLiteral("us"));
    context.insert(run);
    for (int index = 0; index < searches; ++index) {
        ScoredKeyword keyword;
        keyword.id = QUuid::createUuid();
        keyword.candidate.text = QString::fromUtf8(kWords[index % kWordCount]) + u' ' +
                                 QString::fromUtf8(kWords[(index * 7 + runIndex) % kWordCount]) +
                                 u' ' + QString::number(index);
        keyword.candidate.source = QStringLiteral("M");
        keyword.judgment.intent = (index % 10) / 10.0;
        keyword.judgment.serpFit = (index % 7) / 7.0;
        keyword.judgment.realism = index % 4;
        keyword.judgment.kind = QStringLiteral("generic_category");
        auto result = std::make_shared<KeywordResult>(keyword);
        context.insert(result);
        run->appendKeyword(result);
    }
    app.appendRun(run);
}

QCoro::Task<void> answer(MCPServer* server, QString line, bool* done, QEventLoop* loop) {
    co_await server->handle(std::move(line));
    *done = true;
    loop->quit();
}

// Answers one MCP request line, turning the event loop until the answer is there.
double answerSeconds(MCPServer& server, const QString& line) {
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    bool done = false;
    auto answering = answer(&server, line, &done, &loop);
    if (!done) {
        loop.exec();
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// One start of the program: its reads of a tool, in seconds, in the order made.
std::vector<double> readMany(MCPServer& server, const QString& tool, const QString& appId) {
    std::vector<double> seconds;
    for (int read = 0; read < kReads; ++read) {
        const QString line =
            QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"method":"tools/call","params":{"name":"%2",)"
                           R"("arguments":{"app":"%3"}}})")
                .arg(read + 1)
                .arg(tool, appId);
        seconds.push_back(answerSeconds(server, line));
    }
    return seconds;
}

double percentile(std::vector<double> seconds, double fraction) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[std::min(seconds.size() - 1, size_t(fraction * double(seconds.size())))];
}

// The figures of one way of being offline over several starts, in milliseconds.
struct Figures {
    std::vector<double> first;
    std::vector<double> second;
    std::vector<double> p50;
    std::vector<double> p99;
    std::vector<double> peerP50;
    std::vector<double> peerP99;

    void add(const std::vector<double>& reads, const std::vector<double>& peer) {
        first.push_back(reads[0] * 1000);
        second.push_back(reads[1] * 1000);
        p50.push_back(percentile(reads, 0.50) * 1000);
        p99.push_back(percentile(reads, 0.99) * 1000);
        peerP50.push_back(percentile(peer, 0.50) * 1000);
        peerP99.push_back(percentile(peer, 0.99) * 1000);
    }

    void print(const char* title) const {
        std::printf("keywords tool, %s: %d starts of %d reads, %d results in the store "
                    "(newest run %d searches)\n",
                    title, kStarts, kReads,
                    (kApps * kRunsPerApp - 1) * kSearchesPerRun + kSearchesInNewestRun,
                    kSearchesInNewestRun);
        bench::printSpread("first read", first, "ms");
        bench::printSpread("second read", second, "ms");
        bench::printSpread("p50 of the reads", p50, "ms");
        bench::printSpread("p99 of the reads", p99, "ms");
        bench::printSpread("peer list_apps p50", peerP50, "ms");
        bench::printSpread("peer list_apps p99", peerP99, "ms");
    }
};

// Starts the program anew over the store, with every service at `nowhere`, and reads.
void timeOneStart(const QUrl& nowhere, Figures& figures) {
    QTemporaryDir home;
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(home.filePath(QStringLiteral("d.ini"))),
                         std::make_shared<MemoryStore>(),
                         AppServices::Endpoints{nowhere, nowhere, nowhere});
    ModelContext& context = services.store().mainContext();
    QString newestApp;
    for (int a = 0; a < kApps; ++a) {
        auto app = std::make_shared<TrackedApp>(
            QString::number(1450000000 + a), QStringLiteral("Streakly %1: Habit Tracker").arg(a),
            QStringLiteral("Telmar"), QStringLiteral("us"), QStringLiteral("Build habits"),
            QStringLiteral("Daily goals"), QString(), std::nullopt);
        app->setLastUsed(QDateTime::currentDateTimeUtc().addSecs(a));
        context.insert(app);
        for (int r = 0; r < kRunsPerApp; ++r) {
            const bool newest = a == kApps - 1 && r == kRunsPerApp - 1;
            addRun(context, *app, r, newest ? kSearchesInNewestRun : kSearchesPerRun);
        }
        newestApp = app->appId();
    }
    context.save();

    MCPServer& server = services.mcpServer();
    answerSeconds(server, QStringLiteral(R"({"jsonrpc":"2.0","id":0,"method":"initialize",)"
                                         R"("params":{"protocolVersion":"2025-06-18",)"
                                         R"("capabilities":{},"clientInfo":{"name":"bench",)"
                                         R"("version":"1"}}})"));
    const std::vector<double> reads = readMany(server, QStringLiteral("keywords"), newestApp);
    const std::vector<double> peer = readMany(server, QStringLiteral("list_apps"), newestApp);
    figures.add(reads, peer);
}

Figures timeStarts(const QUrl& nowhere) {
    Figures figures;
    for (int start = 0; start < kStarts; ++start) {
        timeOneStart(nowhere, figures);
    }
    return figures;
}

// Runs a command to its end; its exit code, negative when it could not start.
int runCommand(const QStringList& command) {
    return QProcess::execute(command.first(), command.mid(1));
}

// In a network namespace of its own (only loopback) whose resolver is 127.0.0.1, where a socket
// takes every question and answers none: the services' names never resolve, slowly.
int blackHoleChild() {
    if (runCommand({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"),
                QStringLiteral("lo"), QStringLiteral("up")}) != 0) {
        std::printf("black-hole resolver case skipped: loopback could not be brought up\n");
        return 0;
    }
    QTemporaryDir folder;
    const QString resolver = folder.filePath(QStringLiteral("resolv.conf"));
    QFile file(resolver);
    if (!file.open(QIODevice::WriteOnly) || file.write("nameserver 127.0.0.1\n") < 0) {
        std::printf("black-hole resolver case skipped: no resolver file\n");
        return 0;
    }
    file.close();
    if (runCommand({QStringLiteral("mount"), QStringLiteral("--bind"), resolver,
                QStringLiteral("/etc/resolv.conf")}) != 0) {
        std::printf("black-hole resolver case skipped: the resolver file could not be mounted\n");
        return 0;
    }
    QUdpSocket blackHole;
    if (!blackHole.bind(QHostAddress::LocalHost, 53)) {
        std::printf("black-hole resolver case skipped: port 53 could not be taken\n");
        return 0;
    }
    timeStarts(QUrl(QStringLiteral("https://store.vantora-bench.test"))).print(
        "name server never answers");
    return 0;
}

// The child prints its own figures; without user namespaces the case says it was skipped.
void timeBlackHole() {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                 QStringLiteral("--mount"), QStringLiteral("--net"),
                 QCoreApplication::applicationFilePath(), QString::fromLatin1(kBlackHoleChild)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("black-hole resolver case skipped: no network namespace (unshare)\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication application(argc, argv);
    // The program's requests go through the network library, linked in here: nothing is
    // installed beside the benchmarks.
    useLinkedNetwork();
    if (argc > 1 && std::strcmp(argv[1], kBlackHoleChild) == 0) {
        return blackHoleChild();
    }
    const auto wanted = [&](const char* way) { return argc < 2 || std::strcmp(argv[1], way) == 0; };

    if (wanted("refused")) {
        timeStarts(refusingUrl()).print("every connection refused");
        std::fflush(stdout);
    }
    if (wanted("black-hole")) {
        timeBlackHole();
        std::fflush(stdout);
    }
    if (wanted("dropped")) {
        SilentServer silent;
        timeStarts(silent.url()).print("every answer dropped (a port that accepts, never answers)");
    }
    return 0;
}
