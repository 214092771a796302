#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

#include <qcorotask.h>

#include "assistant/ByteBudget.h"
#include "platform/UnixSocket.h"

namespace vantora {

// What the listener holds at most, so that no number of peers can exhaust the program.
struct MCPListenerLimits {
    // Connections past this many are told so and closed.
    int connections = 32;
    // Unanswered request bytes over every connection together; the connection whose input
    // would go past it is told so and closed.
    qsizetype bufferedBytes = qsizetype(64) * 1024 * 1024;
};

// Serves the MCP socket: a thread accepts connections from the same user only, one thread per
// connection reads its lines, and each line is answered on the main thread while the
// connection thread waits, so one connection's requests are answered one at a time, in order.
// Lines that arrive together go to the main thread together; it sends each reply itself when
// the socket takes it at once and leaves the rest to the connection thread. A line the quick
// answer takes is answered on the connection's thread
// without waking the main thread, in its place among the others. Held by shared_ptr: the
// threads keep it alive while they run.
class MCPSocketListener : public std::enable_shared_from_this<MCPSocketListener> {
public:
    // Runs on the main thread; answers the reply line in UTF-8 without its newline, or nothing
    // when the line gets no reply.
    using Handler =
        std::function<QCoro::Task<std::optional<QByteArray>>(int connection, QString line)>;
    // Runs on the main thread once a connection has ended and its descriptor is closed.
    using CloseCallback = std::function<void(int connection)>;
    // Runs on a connection's thread, so it must be safe on any thread, with one line's raw
    // bytes trimmed of ASCII white space; answers the parts of the reply line when the line
    // needs nothing of the main thread, or nothing to hand the line to the handler.
    using QuickAnswer = std::function<std::optional<QByteArrayList>(QByteArrayView line)>;

    using Limits = MCPListenerLimits;

    static std::shared_ptr<MCPSocketListener> create(QString path, Handler handler,
                                                     CloseCallback onClose, Limits limits = {});
    ~MCPSocketListener();

    MCPSocketListener(const MCPSocketListener&) = delete;
    MCPSocketListener& operator=(const MCPSocketListener&) = delete;

    // Throws MCPSocket::Failure; on success the socket file (mode 0600) listens. A socket file
    // an earlier run left is replaced; anything else at the path is refused and kept.
    void start();
    // Set before start.
    void setQuickAnswer(QuickAnswer quickAnswer) { m_quickAnswer = std::move(quickAnswer); }
    // Ends every connection and removes the socket file it made; safe at any time.
    void stop();

    const QString& path() const { return m_path; }

private:
    MCPSocketListener(QString path, Handler handler, CloseCallback onClose, Limits limits);

    static void runAcceptLoop(std::weak_ptr<MCPSocketListener> weak, int listenFD);
    static void runConnection(std::weak_ptr<MCPSocketListener> weak, int fd, int connection);
    void acceptLoop(int listenFD);
    // Registers and starts serving an accepted descriptor; false when no thread could start.
    bool admit(int fd);
    // Waits before the next accept, or until stop; false once stopped.
    bool pauseAccepting(std::chrono::milliseconds delay);
    void serveConnection(int fd, int connection);

    QString m_path;
    Handler m_handler;
    CloseCallback m_onClose;
    QuickAnswer m_quickAnswer;
    Limits m_limits;
    ByteBudget m_budget;
    std::mutex m_lock;
    std::condition_variable m_stopping;
    // Guarded by m_lock.
    int m_listenFD = -1;
    std::optional<UnixSocket::FileIdentity> m_file;
    std::set<int> m_clients;
    int m_nextConnection = 0;
    bool m_stopped = false;
};

} // namespace vantora
