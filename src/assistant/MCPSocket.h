#pragma once

#include <functional>
#include <span>

#include <sys/un.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/Error.h"

namespace vantora {
class ByteBudget;
}

namespace vantora::MCPSocket {

// Why a socket could not be opened, in a sentence the settings screen can show.
class Failure : public Error {
public:
    enum class Kind { PathTooLong, System };

    static Failure pathTooLong(const QString& path);
    // The failed call's name and its errno.
    static Failure system(const QString& call, int errorNumber);

    Kind kind() const { return m_kind; }

private:
    Failure(Kind kind, QString message);

    Kind m_kind;
};

// How readLines stopped.
enum class ReadEnd { EndOfStream, LineTooLong, OverBudget };

// The longest path accepted, in UTF-8 bytes: what the socket address holds with its closing NUL.
constexpr int maxPathBytes = int(sizeof(sockaddr_un::sun_path)) - 1;
// A line longer than this ends the stream, so a peer cannot make a reader hold unbounded input.
constexpr qsizetype maxLineBytes = qsizetype(16) * 1024 * 1024;
// The JSON-RPC code of a request that cannot be taken as it is.
constexpr int invalidRequestCode = -32600;
// What a peer is told of a line over maxLineBytes.
QString lineTooLongSentence();

// Throws Failure::pathTooLong for a path over maxPathBytes.
sockaddr_un socketAddress(const QString& path);
// A connected stream socket; throws Failure for the path, "socket" or "connect".
int connectSocket(const QString& path);
// True when every byte went out. Writing to a peer that has gone fails instead of raising
// SIGPIPE; a descriptor that would block is waited on until it takes the rest.
bool writeAll(const QByteArray& bytes, int fd);
// writeAll of the bytes and one newline, in one call when the peer takes them at once and
// without copying the bytes to append it.
bool writeLine(const QByteArray& line, int fd);
// writeAll of the parts one after the other, in as few calls as the peer allows and without
// joining them first.
bool writeParts(std::span<const QByteArray> parts, int fd);
// Sends as much of the parts, in order, as the socket takes without waiting: the bytes sent, or
// -1 when the socket has failed.
qsizetype sendWithoutWaiting(std::span<const QByteArray> parts, int fd);
// The one newline every written line ends with, as a part that costs no allocation.
const QByteArray& newline();
// Reads fd to its end and hands over each line, decoded as UTF-8 (invalid bytes become U+FFFD)
// and trimmed; empty lines are skipped. The next line is looked at only after onLine returns.
// With a budget, the bytes held are drawn from it until their line has been handled, and the
// read ends when it runs dry. With onTooLong, a line over the limit is dropped and told of
// instead of ending the read.
ReadEnd readLines(int fd, const std::function<void(const QString& line)>& onLine,
                  qsizetype lineLimit = maxLineBytes, ByteBudget* budget = nullptr,
                  const std::function<void()>& onTooLong = {});
// As readLines, but hands over together the lines that arrived together, as raw bytes without
// their newline, untrimmed and empty ones included, so that a reader can answer requests that
// came in one go with one write. The views last only for the call. A line too long still lets
// the lines before it be handed over first.
ReadEnd readLineBatches(int fd,
                        const std::function<void(std::span<const QByteArrayView> lines)>& onLines,
                        qsizetype lineLimit = maxLineBytes, ByteBudget* budget = nullptr,
                        const std::function<void()>& onTooLong = {});

} // namespace vantora::MCPSocket
