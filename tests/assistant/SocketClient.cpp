/*
 * Blocking reads on a descriptor end at a wanted number of newlines or at the end of the stream,
 * and askHost builds on them to trade one request line for one reply line over a connection of its
 * own.
 */
#include "SocketClient.h"

#include <cerrno>

#include <unistd.h>

#include "assistant/MCPHost.h"
#include "assistant/MCPSocket.h"

namespace vantora::test {

namespace {

QByteArray readUntil(int fd, int lines) {
    QByteArray received;
    char block[4096];
    // A negative count turns the newline test off, so the loop then runs until a read brings
    // nothing or fails.
    while (lines < 0 || received.count('\n') < lines) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        // One read may bring bytes past the last wanted newline; they stay in the result.
        received.append(block, qsizetype(count));
    }
    return received;
}

} // namespace

QByteArray readReplyLines(int fd, int lines) {
    return readUntil(fd, lines);
}

QByteArray readToEnd(int fd) {
    return readUntil(fd, -1);
}

QByteArray toolCallLine(const QString& tool, const JSONValue& arguments) {
    return JSONValue::object(
               {{"jsonrpc", "2.0"},
                {"id", 9},
                {"method", "tools/call"},
                {"params", JSONValue::object({{"name", tool}, {"arguments", arguments}})}})
               .toJson() +
           "\n";
}

QByteArray askHost(const QByteArray& line) {
    const int fd = MCPSocket::connectSocket(MCPHost::socketPath());
    MCPSocket::writeAll(line, fd);
    const QByteArray received = readReplyLines(fd, 1);
    ::close(fd);
    return received;
}

} // namespace vantora::test
