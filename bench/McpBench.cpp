// Drives the MCP socket as eight assistants at once would, with a catalogue the size of the
// program's own, and prints the requests answered per second and the latency of each. The
// server answers on the main thread, so this is the load every connected assistant shares.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "assistant/MCPSchema.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPSocket.h"
#include "assistant/MCPSocketListener.h"

namespace {

using namespace vantora;
using Clock = std::chrono::steady_clock;

constexpr int kTools = 40;
constexpr int kClients = 8;
constexpr int kRequestsPerClient = 4000;

QCoro::Task<JSONValue> answerBriefly(JSONValue arguments) {
    co_return jsonObject({{"app_id", arguments.asObject().value("app_id")}, {"count", 3}});
}

// A tool described as the program's own are: a paragraph of description and a handful of
// typed arguments.
MCPTool catalogueTool(int index) {
    const QString name = QStringLiteral("tool_%1").arg(index);
    QMap<QString, JSONValue> properties{
        {"app_id", stringSchema("The App Store id of one of the user's tracked apps, as "
                                "list_apps returns it.")},
        {"storefront", stringSchema("Two-letter storefront code such as us or gb; the app's "
                                    "primary storefront when left out.",
                                    QStringList{"us", "gb", "de", "fr", "jp", "au", "ca"})},
        {"limit", integerSchema("How many rows to return at most.", 1, 200)},
        {"include_hidden", booleanSchema("Whether keywords the user hid are included.")},
        {"keywords", arraySchema("Search terms to look at, each as the user would type it.")},
    };
    return MCPTool{name,
                   QStringLiteral("Tool %1").arg(index),
                   QStringLiteral("Returns the judged keywords of one tracked app with their "
                                  "popularity, difficulty and current rank in the storefront, "
                                  "sorted by opportunity. Read only; use it before proposing "
                                  "a plan so that suggestions rest on data (%1).")
                       .arg(index),
                   index % 5 == 0 ? MCPTool::Kind::Action : MCPTool::Kind::Read,
                   objectSchema(properties, {"app_id"}),
                   answerBriefly};
}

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
std::vector<double> runClient(QString path, int client) {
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
                      R"(,"method":"tools/call","params":{"name":"tool_7","arguments":)"
                      R"({"app_id":"123456789"}}})" +
                      "\n";
        const Clock::time_point start = Clock::now();
        MCPSocket::writeAll(request, fd);
        if (readLine(fd, pending).isEmpty()) {
            std::fprintf(stderr, "client %d: the server hung up\n", client);
            break;
        }
        latencies.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::close(fd);
    return latencies;
}

double percentile(const std::vector<double>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())))];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.path() + "/mcp.sock";

    MCPServer server("bench");
    for (int index = 0; index < kTools; ++index) {
        server.registerTool(catalogueTool(index));
    }
    auto listener = MCPSocketListener::create(
        path, [&server](int, QString line) { return server.handle(std::move(line)); }, {});
    listener->start();

    std::vector<std::vector<double>> results(kClients);
    Clock::time_point start;
    Clock::time_point end;
    std::thread driver([&] {
        start = Clock::now();
        std::vector<std::thread> clients;
        for (int client = 0; client < kClients; ++client) {
            clients.emplace_back([&, client] { results[size_t(client)] = runClient(path, client); });
        }
        for (std::thread& client : clients) {
            client.join();
        }
        end = Clock::now();
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    driver.join();
    listener->stop();

    std::vector<double> all;
    for (const std::vector<double>& latencies : results) {
        all.insert(all.end(), latencies.begin(), latencies.end());
    }
    std::sort(all.begin(), all.end());
    const double seconds = std::chrono::duration<double>(end - start).count();
    std::printf("MCP socket, %d tools, %d connections, %zu requests (tools/list and tools/call)\n",
                kTools, kClients, all.size());
    std::printf("  %.0f req/s, p50 %.2f ms, p99 %.2f ms (targets: >= 2000 req/s, p99 <= 5 ms)\n",
                double(all.size()) / seconds, percentile(all, 0.50) / 1000.0,
                percentile(all, 0.99) / 1000.0);
    return 0;
}
