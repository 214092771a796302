#include "assistant/MCPBridge.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPSocket.h"
#include "model/JSONValue.h"

namespace vantora::MCPBridge {

namespace {

constexpr int notReachableCode = -32000;
constexpr auto retryPause = std::chrono::milliseconds(300);

std::optional<int> connectOnce(const QString& path) {
    try {
        return MCPSocket::connectSocket(path);
    } catch (const MCPSocket::Failure&) {
        return std::nullopt;
    }
}

// The socket is shared by the two directions of the relay; whichever finishes last closes it,
// so neither ever uses a descriptor number that may already belong to something else.
struct SharedSocket {
    explicit SharedSocket(int descriptor)
        : fd(descriptor) {}

    // Called once by each direction as it ends.
    void finish(bool isInput) {
        std::lock_guard guard(lock);
        (isInput ? inputDone : outputDone) = true;
        if (inputDone && outputDone) {
            ::close(fd);
        } else if (!isInput) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }

    const int fd;
    std::mutex lock;
    bool inputDone = false;
    bool outputDone = false;
};

// Standard output, written by the reply relay and by the bridge's own refusals; a refusal
// waits for the end of the reply line being copied so that it never lands inside it.
struct SharedOutput {
    explicit SharedOutput(int descriptor)
        : fd(descriptor) {}

    void writeOwnLine(const QString& text) {
        std::unique_lock guard(lock);
        lineEnded.wait(guard, [this] { return atLineStart; });
        writeLine(text, fd);
    }

    const int fd;
    std::mutex lock;
    std::condition_variable lineEnded;
    bool atLineStart = true;
};

// The server's replies are copied as they come, however long a line is: the bridge has no
// reason to hold or judge what the server says.
void relayReplies(int from, SharedOutput& output) {
    QByteArray block(65536, '\0');
    while (true) {
        const ssize_t count = ::read(from, block.data(), size_t(block.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        std::lock_guard guard(output.lock);
        if (count <= 0 ||
            !MCPSocket::writeAll(QByteArray::fromRawData(block.constData(), qsizetype(count)),
                                 output.fd)) {
            output.atLineStart = true;
            output.lineEnded.notify_all();
            return;
        }
        output.atLineStart = block.at(qsizetype(count) - 1) == '\n';
        if (output.atLineStart) {
            output.lineEnded.notify_all();
        }
    }
}

void relayInput(int input, std::shared_ptr<SharedOutput> output,
                std::shared_ptr<SharedSocket> socket) {
    // The server would hang up on a request it cannot hold, losing every one after it; the
    // assistant is told instead and the rest go on.
    const auto refuseTooLong = [output] {
        const JSONValue reply = JSONValue::object(
            {{"jsonrpc", "2.0"},
             {"id", JSONValue()},
             {"error", JSONValue::object({{"code", MCPSocket::invalidRequestCode},
                                          {"message", MCPSocket::lineTooLongSentence()}})}});
        output->writeOwnLine(QString::fromUtf8(reply.toJson()));
    };
    // The requests that came in one read go on in one write.
    std::vector<QByteArray> parts;
    const auto relay = [&](std::span<const QByteArrayView> lines) {
        for (QByteArrayView bytes : lines) {
            const QString line = QString::fromUtf8(bytes).trimmed();
            if (!line.isEmpty()) {
                parts.push_back(line.toUtf8());
                parts.push_back(MCPSocket::newline());
            }
        }
        MCPSocket::writeParts(parts, socket->fd);
        parts.clear();
    };
    MCPSocket::readLineBatches(input, relay, MCPSocket::maxLineBytes, nullptr, refuseTooLong);
    // The server answers what it already has, then ends the stream.
    ::shutdown(socket->fd, SHUT_WR);
    socket->finish(true);
}

} // namespace

QString notReachableSentence() {
    return QStringLiteral("Vantora's MCP server is not reachable. Open Vantora and turn on "
                          "Settings \u2192 Integrations \u2192 MCP server.");
}

StartApp startUnlessRunning(QString instanceFile, QStringList folders, QString settingsFile) {
    return [instanceFile = std::move(instanceFile), folders = std::move(folders),
            settingsFile = std::move(settingsFile)] {
        return ProgramLauncher::startUnlessRunning(instanceFile, folders, [&settingsFile] {
            return MCPHost::enabledIn(settingsFile) == false
                       ? std::optional<QString>(notReachableSentence())
                       : std::nullopt;
        });
    };
}

std::variant<int, QString> connectToApp(double seconds, const QString& path,
                                        const StartApp& startApp) {
    if (const std::optional<int> fd = connectOnce(path)) {
        return *fd;
    }
    // A started program that ended with a failure will never answer: the wait stops there. A
    // running copy already known not to answer is told before any wait.
    const ProgramLauncher::Watch watch = startApp ? startApp() : ProgramLauncher::Watch();
    if (watch) {
        if (std::optional<QString> failure = watch()) {
            return *failure;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(retryPause);
        if (const std::optional<int> fd = connectOnce(path)) {
            return *fd;
        }
        if (watch) {
            if (std::optional<QString> failure = watch()) {
                return *failure;
            }
        }
    }
    return notReachableSentence();
}

void writeLine(const QString& text, int fd) {
    MCPSocket::writeLine(text.toUtf8(), fd);
}

void replyUnreachable(const QString& line, int output, const QString& sentence) {
    JSONValue request;
    try {
        request = JSONValue::fromJson(line.toUtf8());
    } catch (const std::exception&) {
        return;
    }
    const JSONValue id = request.asObject().value(QStringLiteral("id"));
    if (!request.isObject() || id.isNull()) {
        return;
    }
    // An id JSON-RPC does not allow is refused as the server refuses it, not echoed.
    const JSONValue reply = MCPServer::isAllowedId(id)
                                ? MCPServer::rpcError(id, notReachableCode, sentence)
                                : MCPServer::rpcError(JSONValue(), MCPSocket::invalidRequestCode,
                                                      QStringLiteral("Invalid request"));
    writeLine(QString::fromUtf8(MCPServer::encodeReply(reply)), output);
}

int runMCPBridge(const Streams& streams, const QString& path, double timeLimitSeconds,
                 const StartApp& startApp) {
    const std::variant<int, QString> connected = connectToApp(timeLimitSeconds, path, startApp);
    if (const QString* sentence = std::get_if<QString>(&connected)) {
        writeLine(*sentence, streams.errors);
        MCPSocket::readLines(streams.input, [&](const QString& line) {
            replyUnreachable(line, streams.output, *sentence);
        });
        return 1;
    }
    const int fd = std::get<int>(connected);
    auto socket = std::make_shared<SharedSocket>(fd);
    auto output = std::make_shared<SharedOutput>(streams.output);
    std::thread(relayInput, streams.input, output, socket).detach();
    relayReplies(fd, *output);
    socket->finish(false);
    return 0;
}

} // namespace vantora::MCPBridge
