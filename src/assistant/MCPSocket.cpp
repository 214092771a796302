/*
 * Moves newline-ended text over Unix sockets and other descriptors. Writers build a list of iovec
 * parts so that a reply in several pieces goes out without being joined; the waiting ones share
 * sendParts(), while sendWithoutWaiting() makes one attempt and reports how far it got. Reading
 * gathers blocks in one buffer, cuts it at newlines and hands the lines over as views, charging
 * the buffered bytes to a budget where one is given.
 */
#include "assistant/MCPSocket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include "assistant/ByteBudget.h"

namespace vantora::MCPSocket {

namespace {

constexpr qsizetype readBlockBytes = 65536;

// Decodes and trims one line and hands it over unless it is empty.
void deliverLine(QByteArrayView bytes, const std::function<void(const QString&)>& onLine) {
    // Bytes that are not valid UTF-8 become replacement characters here, and trimming also takes
    // the carriage return of a CRLF ending.
    const QString line = QString::fromUtf8(bytes).trimmed();
    if (!line.isEmpty()) {
        onLine(line);
    }
}

// A descriptor someone else set not to block answers EAGAIN instead of waiting; waiting here
// keeps every byte, in order, as a blocking one would.
bool waitUntilReady(int fd, short events) {
    // Waits without a time limit. A hang-up or error on the descriptor ends the wait too, and the
    // caller's next read or write then reports it.
    pollfd watched{fd, events, 0};
    while (::poll(&watched, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool wouldBlock(int errorNumber) {
    return errorNumber == EAGAIN || errorNumber == EWOULDBLOCK;
}

// Writes every byte of the parts, advancing through them as the peer takes them.
bool sendParts(iovec* parts, int count, int fd) {
    bool isSocket = true;
    while (count > 0) {
        // Steps over a leading empty part, so that every call below has at least one byte to send.
        if (parts->iov_len == 0) {
            ++parts;
            --count;
            continue;
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = size_t(count);
        // MSG_NOSIGNAL makes a closed peer show up as an error, and so as false, instead of a
        // SIGPIPE that would by default end the process.
        const ssize_t written =
            isSocket ? ::sendmsg(fd, &message, MSG_NOSIGNAL) : ::writev(fd, parts, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (wouldBlock(errno)) {
                if (!waitUntilReady(fd, POLLOUT)) {
                    return false;
                }
                continue;
            }
            // Standard output may be a pipe or a file rather than a socket.
            if (errno == ENOTSOCK && isSocket) {
                // Stays off for the rest of this call, so the failed sendmsg() costs one attempt.
                isSocket = false;
                continue;
            }
            return false;
        }
        // A call may take only some bytes. With parts of 5 and 3 bytes and 6 written, the first
        // part is passed, 1 byte is left over, and the second starts 1 byte further with 2 to go.
        // The caller's iovec entries are changed by this, so they cannot be used again.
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

QString lineTooLongSentence() {
    // The figure is plain text; the limit in force is the lineLimit given to the readers, so the
    // two must be changed together.
    return QStringLiteral("The request is longer than Vantora's MCP server accepts (16 MiB).");
}

Failure::Failure(Kind kind, QString message)
    : Error(std::move(message))
    , m_kind(kind) {}

Failure Failure::pathTooLong(const QString& path) {
    return Failure(Kind::PathTooLong, QStringLiteral("The socket path is too long for Linux (") +
                                          QString::number(path.toUtf8().size()) +
                                          QStringLiteral(" bytes): ") + path);
}

Failure Failure::system(const QString& call, int errorNumber) {
    return Failure(Kind::System, call + QStringLiteral(" failed: ") +
                                     QString::fromLocal8Bit(std::strerror(errorNumber)));
}

sockaddr_un socketAddress(const QString& path) {
    const QByteArray bytes = path.toUtf8();
    // Counted in UTF-8 bytes and not characters, since bytes are what the fixed array holds.
    if (bytes.size() > maxPathBytes) {
        throw Failure::pathTooLong(path);
    }
    // Zeroed first, because the copy below brings no terminator of its own.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return address;
}

// The caller owns the returned descriptor and must close it.
int connectSocket(const QString& path) {
    const sockaddr_un address = socketAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw Failure::system(QStringLiteral("socket"), errno);
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved before close(), which may overwrite errno.
        const int errorNumber = errno;
        ::close(fd);
        throw Failure::system(QStringLiteral("connect"), errorNumber);
    }
    return fd;
}

bool writeAll(const QByteArray& bytes, int fd) {
    // iovec has no const form; the bytes are only read.
    iovec part{const_cast<char*>(bytes.constData()), size_t(bytes.size())};
    return sendParts(&part, 1, fd);
}

bool writeLine(const QByteArray& line, int fd) {
    // Two parts spare a copy of the whole line just to append one byte.
    const QByteArray parts[2] = {line, newline()};
    return writeParts(parts, fd);
}

bool writeParts(std::span<const QByteArray> parts, int fd) {
    // One call takes at most IOV_MAX parts.
    constexpr size_t partsAtOnce = IOV_MAX;
    std::array<iovec, partsAtOnce> vector{};
    while (!parts.empty()) {
        // With an IOV_MAX of 1024, 2500 parts go out as 1024, 1024 and 452.
        const size_t count = std::min(parts.size(), partsAtOnce);
        for (size_t index = 0; index < count; ++index) {
            vector[index] = {const_cast<char*>(parts[index].constData()),
                             size_t(parts[index].size())};
        }
        // Earlier bytes may already be with the peer, so after a failure the stream can end in the
        // middle of a line.
        if (!sendParts(vector.data(), int(count), fd)) {
            return false;
        }
        parts = parts.subspan(count);
    }
    return true;
}

// Returns the bytes taken, 0 when the peer has no room now, or -1 on failure. The count may end
// inside a part, and parts beyond IOV_MAX are not offered, so the caller must send whatever the
// count does not cover.
qsizetype sendWithoutWaiting(std::span<const QByteArray> parts, int fd) {
    constexpr size_t partsAtOnce = IOV_MAX;
    std::array<iovec, partsAtOnce> vector{};
    const size_t count = std::min(parts.size(), partsAtOnce);
    for (size_t index = 0; index < count; ++index) {
        vector[index] = {const_cast<char*>(parts[index].constData()), size_t(parts[index].size())};
    }
    msghdr message{};
    message.msg_iov = vector.data();
    message.msg_iovlen = count;
    while (true) {
        const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            return qsizetype(sent);
        }
        if (errno == EINTR) {
            continue;
        }
        return wouldBlock(errno) ? 0 : -1;
    }
}

const QByteArray& newline() {
    static const QByteArray text = QByteArrayLiteral("\n");
    return text;
}

ReadEnd readLines(int fd, const std::function<void(const QString&)>& onLine, qsizetype lineLimit,
                  ByteBudget* budget, const std::function<void()>& onTooLong) {
    return readLineBatches(
        fd,
        [&](std::span<const QByteArrayView> lines) {
            for (QByteArrayView line : lines) {
                deliverLine(line, onLine);
            }
        },
        lineLimit, budget, onTooLong);
}

// The views given to onLines point into the read buffer and are valid only during that call;
// whoever needs a line longer must copy it.
ReadEnd readLineBatches(int fd,
                        const std::function<void(std::span<const QByteArrayView>)>& onLines,
                        qsizetype lineLimit, ByteBudget* budget,
                        const std::function<void()>& onTooLong) {
    QByteArray pending;
    QByteArray block(readBlockBytes, '\0');
    // The complete lines of the latest read, as views into pending.
    std::vector<QByteArrayView> lines;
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
    const auto handOver = [&] {
        if (!lines.empty()) {
            onLines(lines);
            lines.clear();
        }
    };
    while (true) {
        const ssize_t count = ::read(fd, block.data(), size_t(block.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && wouldBlock(errno) && waitUntilReady(fd, POLLIN)) {
            continue;
        }
        // End of stream and a lasting read error both leave the loop here, and an unfinished last
        // line is still handed over below.
        if (count <= 0) {
            break;
        }
        if (budget) {
            // Drawn before the block joins pending. When it is refused, the lines of earlier reads
            // have already been handed over.
            if (!budget->tryTake(qsizetype(count))) {
                return end(ReadEnd::OverBudget);
            }
            held += qsizetype(count);
        }
        pending.append(block.constData(), qsizetype(count));
        qsizetype start = 0;
        qsizetype newline;
        // Starting at scanned avoids searching a long unfinished line again: with 100 bytes kept
        // and 50 added, the search begins at 100.
        while ((newline = pending.indexOf('\n', std::max(start, scanned))) >= 0) {
            // The newline is not counted, so a line of exactly lineLimit bytes passes. The flag is
            // needed because only the tail of a dropped line is still here, which may be short.
            if (dropping || newline - start > lineLimit) {
                // The lines before it are answered first, whatever becomes of the stream.
                handOver();
                if (!onTooLong) {
                    return end(ReadEnd::LineTooLong);
                }
                dropping = false;
                // Called when the long line ends, once for each, so its answer keeps its place
                // among the other lines.
                onTooLong();
            } else {
                lines.push_back(QByteArrayView(pending).sliced(start, newline - start));
            }
            start = newline + 1;
        }
        // Every complete line is handled before the next read, so none waits for more input.
        handOver();
        // The views had to be used and cleared first, as this shifts the bytes they point to.
        pending.remove(0, start);
        // A long line handled leaves a large allocation behind that the budget no longer counts.
        if (pending.capacity() > 2 * (pending.size() + readBlockBytes)) {
            pending.squeeze();
        }
        giveBackAllBut(pending.size());
        // What remains has no newline, or the loop above would have cut it.
        scanned = pending.size();
        if (pending.size() > lineLimit) {
            if (!onTooLong) {
                return end(ReadEnd::LineTooLong);
            }
            // Dropping at once, without waiting for the newline, keeps an endless line from
            // growing the buffer.
            dropping = true;
            pending.clear();
            pending.squeeze();
            giveBackAllBut(0);
            scanned = 0;
        }
    }
    // The flag is set only where onTooLong exists, so the call needs no test of its own.
    if (dropping) {
        onTooLong();
    } else if (!pending.isEmpty()) {
        lines.push_back(pending);
        handOver();
    }
    return end(ReadEnd::EndOfStream);
}

} // namespace vantora::MCPSocket
