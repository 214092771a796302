#include "assistant/MCPSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include "assistant/ByteBudget.h"

namespace vantora::MCPSocket {

namespace {

constexpr qsizetype readBlockBytes = 65536;

// Decodes and trims one line and hands it over unless it is empty.
void deliverLine(const QByteArray& bytes, const std::function<void(const QString&)>& onLine) {
    const QString line = QString::fromUtf8(bytes).trimmed();
    if (!line.isEmpty()) {
        onLine(line);
    }
}

// Writes every byte of the parts, advancing through them as the peer takes them.
bool writeParts(iovec* parts, int count, int fd) {
    bool isSocket = true;
    while (count > 0) {
        if (parts->iov_len == 0) {
            ++parts;
            --count;
            continue;
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = size_t(count);
        const ssize_t written =
            isSocket ? ::sendmsg(fd, &message, MSG_NOSIGNAL) : ::writev(fd, parts, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Standard output may be a pipe or a file rather than a socket.
            if (errno == ENOTSOCK && isSocket) {
                isSocket = false;
                continue;
            }
            return false;
        }
        size_t left = size_t(written);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
    return true;
}

} // namespace

Failure::Failure(Kind kind, QString message)
    : Error(std::move(message))
    , m_kind(kind) {}

Failure Failure::pathTooLong(const QString& path) {
    return Failure(Kind::PathTooLong, QStringLiteral("The socket path is too long for macOS (") +
                                          QString::number(path.toUtf8().size()) +
                                          QStringLiteral(" bytes): ") + path);
}

Failure Failure::system(const QString& call, int errorNumber) {
    return Failure(Kind::System, call + QStringLiteral(" failed: ") +
                                     QString::fromLocal8Bit(std::strerror(errorNumber)));
}

sockaddr_un socketAddress(const QString& path) {
    const QByteArray bytes = path.toUtf8();
    if (bytes.size() > maxPathBytes) {
        throw Failure::pathTooLong(path);
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return address;
}

int connectSocket(const QString& path) {
    const sockaddr_un address = socketAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw Failure::system(QStringLiteral("socket"), errno);
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int errorNumber = errno;
        ::close(fd);
        throw Failure::system(QStringLiteral("connect"), errorNumber);
    }
    return fd;
}

bool writeAll(const QByteArray& bytes, int fd) {
    iovec part{const_cast<char*>(bytes.constData()), size_t(bytes.size())};
    return writeParts(&part, 1, fd);
}

bool writeLine(const QByteArray& line, int fd) {
    static char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(line.constData()), size_t(line.size())},
                      {&newline, 1}};
    return writeParts(parts, 2, fd);
}

ReadEnd readLines(int fd, const std::function<void(const QString&)>& onLine, qsizetype lineLimit,
                  ByteBudget* budget, const std::function<void()>& onTooLong) {
    QByteArray pending;
    QByteArray block(readBlockBytes, '\0');
    // Bytes before this offset of pending hold no newline.
    qsizetype scanned = 0;
    // The bytes of pending drawn from the budget; all go back however the read ends.
    qsizetype held = 0;
    // Inside a line over the limit that is being dropped up to its newline.
    bool dropping = false;
    const auto giveBackAllBut = [&](qsizetype kept) {
        if (budget && held > kept) {
            budget->giveBack(held - kept);
            held = kept;
        }
    };
    const auto end = [&](ReadEnd how) {
        giveBackAllBut(0);
        return how;
    };
    while (true) {
        const ssize_t count = ::read(fd, block.data(), size_t(block.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        if (budget) {
            if (!budget->tryTake(qsizetype(count))) {
                return end(ReadEnd::OverBudget);
            }
            held += qsizetype(count);
        }
        pending.append(block.constData(), qsizetype(count));
        qsizetype start = 0;
        qsizetype newline;
        while ((newline = pending.indexOf('\n', std::max(start, scanned))) >= 0) {
            if (dropping || newline - start > lineLimit) {
                if (!onTooLong) {
                    return end(ReadEnd::LineTooLong);
                }
                dropping = false;
                onTooLong();
            } else {
                deliverLine(pending.sliced(start, newline - start), onLine);
            }
            start = newline + 1;
        }
        pending.remove(0, start);
        // A long line handled leaves a large allocation behind that the budget no longer counts.
        if (pending.capacity() > 2 * (pending.size() + readBlockBytes)) {
            pending.squeeze();
        }
        giveBackAllBut(pending.size());
        scanned = pending.size();
        if (pending.size() > lineLimit) {
            if (!onTooLong) {
                return end(ReadEnd::LineTooLong);
            }
            dropping = true;
            pending.clear();
            pending.squeeze();
            giveBackAllBut(0);
            scanned = 0;
        }
    }
    if (dropping) {
        onTooLong();
    } else {
        deliverLine(pending, onLine);
    }
    return end(ReadEnd::EndOfStream);
}

} // namespace vantora::MCPSocket
