// Times the assistant's keywords tool with every service out of reach (nothing listens where the
// App Store, its suggestions and App Store Connect should answer), over a store of 150,000
// results: 50 apps with ten analyses of 300 searches each, the shape of a user who has analysed
// many apps many times. The tool looks the newest run's scores up before it answers; offline
// those look-ups fail at once, and a read must answer as fast as one that waits for nothing.
// Its peer, timed in the same run, is list_apps, which reads the store and nothing else.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

#include "app/AppServices.h"
#include "assistant/MCPServer.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace {

using namespace vantora;

constexpr int kApps = 50;
constexpr int kRunsPerApp = 10;
constexpr int kSearchesPerRun = 300;
constexpr int kReads = 200;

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

void addRun(ModelContext& context, TrackedApp& app, int runIndex) {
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
    for (int index = 0; index < kSearchesPerRun; ++index) {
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

struct Figures {
    double first;
    double p50;
    double p99;
};

Figures readMany(MCPServer& server, const QString& tool, const QString& appId) {
    std::vector<double> seconds;
    for (int read = 0; read < kReads; ++read) {
        const QString line =
            QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"method":"tools/call","params":{"name":"%2",)"
                           R"("arguments":{"app":"%3"}}})")
                .arg(read)
                .arg(tool, appId);
        seconds.push_back(answerSeconds(server, line));
    }
    const double first = seconds.front();
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double fraction) {
        return seconds[std::min(seconds.size() - 1, size_t(fraction * double(seconds.size())))];
    };
    return {first, at(0.50), at(0.99)};
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication application(argc, argv);

    const QUrl nowhere = refusingUrl();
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
            addRun(context, *app, r);
        }
        newestApp = app->appId();
    }
    context.save();

    MCPServer& server = services.mcpServer();
    answerSeconds(server, QStringLiteral(R"({"jsonrpc":"2.0","id":0,"method":"initialize",)"
                                         R"("params":{"protocolVersion":"2025-06-18",)"
                                         R"("capabilities":{},"clientInfo":{"name":"bench",)"
                                         R"("version":"1"}}})"));
    const Figures keywords = readMany(server, QStringLiteral("keywords"), newestApp);
    const Figures listApps = readMany(server, QStringLiteral("list_apps"), newestApp);

    std::printf("keywords tool, every service refused, %d results in the store "
                "(newest run %d searches), %d reads\n",
                kApps * kRunsPerApp * kSearchesPerRun, kSearchesPerRun, kReads);
    std::printf("  first read %.1f ms, p50 %.2f ms, p99 %.2f ms\n", keywords.first * 1000,
                keywords.p50 * 1000, keywords.p99 * 1000);
    std::printf("peer: list_apps, p50 %.2f ms, p99 %.2f ms\n", listApps.p50 * 1000,
                listApps.p99 * 1000);
    std::printf("ratio keywords / list_apps: p50 %.1f, p99 %.1f\n", keywords.p50 / listApps.p50,
                keywords.p99 / listApps.p99);
    return 0;
}
