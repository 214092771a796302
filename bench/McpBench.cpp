// Drives the MCP socket as eight assistants at once would, against the program's own services
// and their whole tool catalogue, and prints the requests answered per second and the latency
// of each. The server answers on the main thread, so this is the load every connected
// assistant shares. The clients talk only to the socket in a folder of their own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "app/AppServices.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPSocket.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "network/LinkedNetwork.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace {

using namespace vantora;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 8;
constexpr int kRequestsPerClient = 2000;
constexpr int kRuns = 5;
// A user who keeps an eye on a handful of apps.
constexpr int kTrackedApps = 6;

QByteArray readLine(int fd, QByteArray& pending) {
    char block[65536];
    qsizetype newline;
    while ((newline = pending.indexOf('\n')) < 0) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count <= 0) {
            return {};
        }
        pending.append(block, qsizetype(count));
    }
    QByteArray line = pending.left(newline);
    pending.remove(0, newline + 1);
    return line;
}

// Alternates the catalogue and a cheap call; answers each request's latency in microseconds.
std::vector<double> runClient(const QString& path, int client, QByteArray* catalogue) {
    std::vector<double> latencies;
    latencies.reserve(kRequestsPerClient);
    const int fd = MCPSocket::connectSocket(path);
    QByteArray pending;
    for (int index = 0; index < kRequestsPerClient; ++index) {
        const QByteArray id = QByteArray::number(client * kRequestsPerClient + index);
        const QByteArray request =
            index % 2 == 0
                ? R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"tools/list"})" + "\n"
                : R"({"jsonrpc":"2.0","id":)" + id +
                      R"(,"method":"tools/call","params":{"name":"list_apps","arguments":{}}})" +
                      "\n";
        const Clock::time_point start = Clock::now();
        MCPSocket::writeAll(request, fd);
        const QByteArray reply = readLine(fd, pending);
        if (reply.isEmpty()) {
            std::fprintf(stderr, "client %d: the server hung up\n", client);
            break;
        }
        latencies.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (catalogue && index == 0) {
            *catalogue = reply;
        }
    }
    ::close(fd);
    return latencies;
}

double percentile(const std::vector<double>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())))];
}

struct Run {
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    size_t requests = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Every file the program's services touch, the socket among them, lives in this folder.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QCoreApplication app(argc, argv);
    // The program's requests go through the network library, linked in here: nothing is
    // installed beside the benchmarks.
    useLinkedNetwork();

    // Nothing here calls out; the addresses point at a closed port all the same.
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:9"));
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(home.filePath("Vantora.ini")),
                         std::make_shared<MemoryStore>(),
                         AppServices::Endpoints{nowhere, nowhere, nowhere});
    ModelContext& context = services.store().mainContext();
    for (int index = 0; index < kTrackedApps; ++index) {
        auto tracked = std::make_shared<TrackedApp>(
            QString::number(1450000000 + index * 7919), QStringLiteral("Habit Tracker %1").arg(index),
            QStringLiteral("Acme Labs"), "us", "", "", "", std::nullopt);
        tracked->setLastUsed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).addDays(index));
        context.insert(tracked);
    }
    services.mcpHost().start();
    if (!services.mcpHost().isRunning()) {
        std::fprintf(stderr, "the MCP socket did not start\n");
        return 1;
    }
    const QString path = MCPHost::socketPath();

    std::vector<Run> runs;
    QByteArray catalogue;
    std::thread driver([&] {
        for (int run = 0; run < kRuns; ++run) {
            std::vector<std::vector<double>> results(kClients);
            const Clock::time_point start = Clock::now();
            std::vector<std::thread> clients;
            for (int client = 0; client < kClients; ++client) {
                clients.emplace_back([&, client] {
                    results[size_t(client)] =
                        runClient(path, client, client == 0 && run == 0 ? &catalogue : nullptr);
                });
            }
            for (std::thread& client : clients) {
                client.join();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::vector<double> all;
            for (const std::vector<double>& latencies : results) {
                all.insert(all.end(), latencies.begin(), latencies.end());
            }
            std::sort(all.begin(), all.end());
            if (all.empty()) {
                break;
            }
            runs.push_back({double(all.size()) / seconds, percentile(all, 0.50) / 1000.0,
                            percentile(all, 0.99) / 1000.0, all.size()});
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    driver.join();
    services.mcpHost().stop();
    if (runs.empty()) {
        return 1;
    }

    std::vector<double> perSecond;
    std::vector<double> p50;
    std::vector<double> p99;
    for (const Run& run : runs) {
        perSecond.push_back(run.perSecond);
        p50.push_back(run.p50);
        p99.push_back(run.p99);
    }
    const int tools = int(catalogue.count("\"inputSchema\""));
    std::printf("MCP socket, the program's catalogue (%d tools, %lld-byte tools/list reply), "
                "%d connections, %zu requests a run (tools/list and tools/call list_apps), "
                "%zu runs\n",
                tools, qint64(catalogue.size()), kClients, runs.front().requests, runs.size());
    bench::printSpread("requests a second", perSecond, "(goal >= 10000)", 0);
    bench::printSpread("p50 latency, ms", p50, "");
    bench::printSpread("p99 latency, ms", p99, "(goal <= 5)");
    return 0;
}
