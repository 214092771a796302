#include "assistant/MCPSocketListener.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QStringList>
#include <QtDebug>

#include "assistant/MCPSocket.h"
#include "model/JSONValue.h"
#include "platform/Async.h"
#include "platform/UnixSocket.h"

namespace vantora {

namespace {

constexpr int listenBacklog = 8;
constexpr int refusedCode = -32000;
// Accepting again at once after running out of descriptors or memory would spin; waiting too
// long would keep waiting peers from a server that has recovered.
constexpr auto firstRetryDelay = std::chrono::milliseconds(10);
constexpr auto lastRetryDelay = std::chrono::milliseconds(1000);

// Longer names are cut to the 15 bytes Linux keeps.
void nameThisThread(const char* name) {
    ::prctl(PR_SET_NAME, name, 0, 0, 0);
}

// A peer that cannot be served is told why, as a JSON-RPC error without an id, and hung up on.
// The send never waits: a peer that does not read loses only the explanation.
void refuse(int fd, const QString& why, int code = refusedCode) {
    const JSONValue error = JSONValue::object(
        {{"jsonrpc", "2.0"},
         {"id", JSONValue()},
         {"error", JSONValue::object({{"code", code}, {"message", why}})}});
    const QByteArray line = error.toJson() + '\n';
    [[maybe_unused]] const ssize_t sent =
        ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_RDWR);
}

QString tooManyConnectionsSentence() {
    return QStringLiteral("Vantora's MCP server has too many connections. Close one and try "
                          "again.");
}

QString tooMuchWaitingSentence() {
    return QStringLiteral("Vantora's MCP server has too many requests waiting. Try again "
                          "shortly.");
}

// The replies to a run of lines. The main thread sends each straight to the socket as far as
// the socket takes it at once; what is left is handed to the waiting connection thread, which
// from then on writes every later reply of the run, so replies stay in order and the main
// thread never waits for a slow reader.
struct PendingReplies {
    explicit PendingReplies(int socket)
        : fd(socket) {}

    // With lock held: sends the reply line as far as it goes without waiting, and answers what
    // the connection thread has yet to write of it, newline aside.
    std::optional<QByteArray> sendAtOnce(QByteArray text) {
        if (handedOver) {
            return text;
        }
        const QByteArray parts[] = {text, MCPSocket::newline()};
        const qsizetype sent = MCPSocket::sendWithoutWaiting(parts, fd);
        // A failed send drops this reply only, as a failed write on the connection thread does.
        if (sent < 0 || sent > text.size()) {
            return std::nullopt;
        }
        handedOver = true;
        return text.sliced(sent);
    }

    // The connection's socket; the connection thread closes it only once every reply of the
    // run is in or none will come.
    const int fd;
    std::mutex lock;
    std::condition_variable ready;
    // Guarded by lock: one entry per line answered so far, holding what is left to write of its
    // reply; none for a line with no reply or one sent whole.
    std::vector<std::optional<QByteArray>> texts;
    // Guarded by lock: the connection thread writes the rest of the replies.
    bool handedOver = false;
    // Guarded by lock: no more replies will come.
    bool finished = false;
};

// Fulfils PendingReplies line by line; when dropped, it tells the connection thread that no
// more replies come, so lines the main thread never ran (for instance while quitting) release
// the connection thread with no reply.
class RepliesPromise {
public:
    explicit RepliesPromise(std::shared_ptr<PendingReplies> pending)
        : m_pending(std::move(pending)) {}
    ~RepliesPromise() {
        {
            std::lock_guard guard(m_pending->lock);
            m_pending->finished = true;
        }
        m_pending->ready.notify_one();
    }
    RepliesPromise(const RepliesPromise&) = delete;
    RepliesPromise& operator=(const RepliesPromise&) = delete;

    void fulfil(std::optional<QByteArray> text) {
        {
            std::lock_guard guard(m_pending->lock);
            if (text) {
                text = m_pending->sendAtOnce(std::move(*text));
            }
            m_pending->texts.push_back(std::move(text));
        }
        m_pending->ready.notify_one();
    }

private:
    std::shared_ptr<PendingReplies> m_pending;
};

QCoro::Task<void> answerLines(MCPSocketListener::Handler handler, int connection,
                              QStringList lines, std::shared_ptr<RepliesPromise> promise) {
    for (const QString& line : lines) {
        std::optional<QByteArray> text;
        try {
            if (handler) {
                text = co_await handler(connection, line);
            }
        } catch (...) {
            // A handler that fails answers nothing; the connection goes on.
        }
        promise->fulfil(std::move(text));
    }
}

// The parts of the replies made and not yet written, in the order of their requests.
using Outgoing = std::vector<QByteArray>;

// Writes what is ready; a failed write drops these replies only, and a peer that has gone shows
// as the end of reading.
void flush(Outgoing& outgoing, int fd) {
    if (!outgoing.empty()) {
        MCPSocket::writeParts(outgoing, fd);
        outgoing.clear();
    }
}

// Has the main thread answer the lines, in order and in one go, once every earlier reply has
// gone out; adds what the main thread could not send of each reply to the outgoing ones, and
// writes them while the main thread works on the rest, so no reply waits for a later one and
// none overtakes an earlier one.
void answerOnMainThread(const MCPSocketListener::Handler& handler, int fd, int connection,
                        QStringList lines, Outgoing& outgoing) {
    flush(outgoing, fd);
    auto pending = std::make_shared<PendingReplies>(fd);
    auto promise = std::make_shared<RepliesPromise>(pending);
    const size_t count = size_t(lines.size());
    postToMain([handler, connection, lines = std::move(lines),
                promise = std::move(promise)]() mutable {
        fireAndForget(answerLines(handler, connection, std::move(lines), std::move(promise)));
    });
    size_t answered = 0;
    while (answered < count) {
        // Only what the main thread handed over is outgoing here, and it no longer writes.
        flush(outgoing, fd);
        std::unique_lock guard(pending->lock);
        pending->ready.wait(
            guard, [&] { return pending->texts.size() > answered || pending->finished; });
        if (pending->texts.size() == answered) {
            return;
        }
        for (; answered < pending->texts.size(); ++answered) {
            if (std::optional<QByteArray>& text = pending->texts[answered]) {
                outgoing.push_back(std::move(*text));
                outgoing.push_back(MCPSocket::newline());
            }
        }
    }
}

} // namespace

std::shared_ptr<MCPSocketListener> MCPSocketListener::create(QString path, Handler handler,
                                                             CloseCallback onClose,
                                                             Limits limits) {
    return std::shared_ptr<MCPSocketListener>(new MCPSocketListener(
        std::move(path), std::move(handler), std::move(onClose), limits));
}

MCPSocketListener::MCPSocketListener(QString path, Handler handler, CloseCallback onClose,
                                     Limits limits)
    : m_path(std::move(path))
    , m_handler(std::move(handler))
    , m_onClose(std::move(onClose))
    , m_limits(limits)
    , m_budget(limits.bufferedBytes) {}

MCPSocketListener::~MCPSocketListener() {
    bool listening = false;
    {
        std::lock_guard guard(m_lock);
        listening = m_listenFD >= 0;
    }
    if (listening) {
        stop();
    }
}

void MCPSocketListener::start() {
    // Throws for a path too long before anything is touched.
    MCPSocket::socketAddress(m_path);
    // A socket file left by an earlier run must not block this one; anything else at the path
    // is the user's and stays.
    const auto listening = UnixSocket::listenAt(m_path, listenBacklog);
    if (const auto* failure = std::get_if<UnixSocket::CallFailure>(&listening)) {
        throw MCPSocket::Failure::system(failure->call, failure->errorNumber);
    }
    const auto& socket = std::get<UnixSocket::Listening>(listening);
    {
        std::lock_guard guard(m_lock);
        m_listenFD = socket.fd;
        m_file = socket.file;
        m_stopped = false;
    }
    std::thread(runAcceptLoop, weak_from_this(), socket.fd).detach();
}

void MCPSocketListener::stop() {
    std::optional<UnixSocket::FileIdentity> file;
    {
        std::lock_guard guard(m_lock);
        m_stopped = true;
        file = std::exchange(m_file, std::nullopt);
        // Shutting down wakes the blocked accept and reads; each thread closes its own
        // descriptor, so no descriptor is closed while another thread may still use its number.
        if (m_listenFD >= 0) {
            ::shutdown(m_listenFD, SHUT_RDWR);
        }
        m_listenFD = -1;
        for (int fd : m_clients) {
            ::shutdown(fd, SHUT_RDWR);
        }
        m_clients.clear();
    }
    m_stopping.notify_all();
    if (file) {
        UnixSocket::removeIfSame(m_path, *file);
    }
}

void MCPSocketListener::runAcceptLoop(std::weak_ptr<MCPSocketListener> weak, int listenFD) {
    nameThisThread("Vantora MCP listener");
    if (std::shared_ptr<MCPSocketListener> self = weak.lock()) {
        self->acceptLoop(listenFD);
    }
    ::close(listenFD);
}

void MCPSocketListener::runConnection(std::weak_ptr<MCPSocketListener> weak, int fd,
                                      int connection) {
    nameThisThread("Vantora MCP connection");
    if (std::shared_ptr<MCPSocketListener> self = weak.lock()) {
        self->serveConnection(fd, connection);
    } else {
        ::close(fd);
    }
}

void MCPSocketListener::acceptLoop(int listenFD) {
    auto retryDelay = firstRetryDelay;
    bool warned = false;
    while (true) {
        const int fd = ::accept4(listenFD, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            const int errorNumber = errno;
            // A peer that gave up while waiting costs nothing.
            if (errorNumber == EINTR || errorNumber == ECONNABORTED) {
                continue;
            }
            {
                std::lock_guard guard(m_lock);
                if (m_stopped) {
                    break;
                }
            }
            // Out of descriptors or memory, the waiting peers stay queued until some are free:
            // ending here would leave a socket file that refuses everyone while the program
            // still says it serves.
            if (!warned) {
                qWarning("MCP socket: cannot accept a connection (%s); trying again",
                         std::strerror(errorNumber));
            }
            warned = true;
            if (!pauseAccepting(retryDelay)) {
                break;
            }
            retryDelay = std::min(retryDelay * 2, lastRetryDelay);
            continue;
        }
        retryDelay = firstRetryDelay;
        warned = false;
        if (!UnixSocket::peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        if (!admit(fd) && !pauseAccepting(retryDelay)) {
            break;
        }
    }
    std::lock_guard guard(m_lock);
    if (m_listenFD == listenFD) {
        m_listenFD = -1;
    }
}

bool MCPSocketListener::admit(int fd) {
    int connection = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_stopped) {
            ::close(fd);
            return true;
        }
        if (int(m_clients.size()) >= m_limits.connections) {
            refuse(fd, tooManyConnectionsSentence());
            ::close(fd);
            return true;
        }
        m_clients.insert(fd);
        connection = ++m_nextConnection;
    }
    try {
        std::thread(runConnection, weak_from_this(), fd, connection).detach();
        return true;
    } catch (const std::system_error&) {
        {
            std::lock_guard guard(m_lock);
            m_clients.erase(fd);
        }
        refuse(fd, tooManyConnectionsSentence());
        ::close(fd);
        return false;
    }
}

bool MCPSocketListener::pauseAccepting(std::chrono::milliseconds delay) {
    std::unique_lock guard(m_lock);
    return !m_stopping.wait_for(guard, delay, [this] { return m_stopped; });
}

void MCPSocketListener::serveConnection(int fd, int connection) {
    Outgoing outgoing;
    // The lines of one read are answered in order: a run of lines for the main thread goes
    // there in one go, a line the quick answer takes waits only for the replies before it, and
    // the replies go out together.
    const auto answerAll = [&](std::span<const QByteArrayView> lines) {
        QStringList forMain;
        for (QByteArrayView bytes : lines) {
            if (m_quickAnswer) {
                if (std::optional<QByteArrayList> reply = m_quickAnswer(bytes.trimmed())) {
                    if (!forMain.isEmpty()) {
                        answerOnMainThread(m_handler, fd, connection, std::exchange(forMain, {}),
                                           outgoing);
                    }
                    outgoing.insert(outgoing.end(), reply->begin(), reply->end());
                    outgoing.push_back(MCPSocket::newline());
                    continue;
                }
            }
            QString line = QString::fromUtf8(bytes).trimmed();
            if (!line.isEmpty()) {
                forMain.append(std::move(line));
            }
        }
        if (!forMain.isEmpty()) {
            answerOnMainThread(m_handler, fd, connection, std::move(forMain), outgoing);
        }
        flush(outgoing, fd);
    };
    const MCPSocket::ReadEnd end =
        MCPSocket::readLineBatches(fd, answerAll, MCPSocket::maxLineBytes, &m_budget);
    if (end == MCPSocket::ReadEnd::OverBudget) {
        refuse(fd, tooMuchWaitingSentence());
    } else if (end == MCPSocket::ReadEnd::LineTooLong) {
        refuse(fd, MCPSocket::lineTooLongSentence(), MCPSocket::invalidRequestCode);
    }
    {
        std::lock_guard guard(m_lock);
        m_clients.erase(fd);
    }
    ::close(fd);
    postToMain([onClose = m_onClose, connection] {
        if (onClose) {
            onClose(connection);
        }
    });
}

} // namespace vantora
