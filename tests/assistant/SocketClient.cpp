#include "SocketClient.h"

#include <cerrno>

#include <unistd.h>

namespace vantora::test {

namespace {

QByteArray readUntil(int fd, int lines) {
    QByteArray received;
    char block[4096];
    while (lines < 0 || received.count('\n') < lines) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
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

} // namespace vantora::test
