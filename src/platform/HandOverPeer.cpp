#include "platform/HandOverPeer.h"

#include <algorithm>
#include <cerrno>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace vantora {

HandOverPeer::HandOverPeer(int fd, qint64 maximumBytes, QObject* parent)
    : QObject(parent)
    , m_fd(fd)
    , m_maximumBytes(maximumBytes)
    , m_notifier(new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this)) {
    connect(m_notifier, &QSocketNotifier::activated, this, &HandOverPeer::readable);
}

HandOverPeer::~HandOverPeer() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool HandOverPeer::hasSent() const {
    int waiting = 0;
    return !m_buffer.isEmpty() ||
           (m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &waiting) == 0 && waiting > 0);
}

void HandOverPeer::receive() {
    char chunk[4096];
    // Reading stops at the limit, not after: a fast sender would otherwise keep one turn of
    // the loop reading, and memory filling, for as long as its bytes kept coming.
    while (m_fd >= 0 && !m_hungUp && !sentTooMuch()) {
        const auto wanted = std::min(qint64(sizeof chunk), m_maximumBytes + 1 - m_buffer.size());
        const ssize_t count = ::recv(m_fd, chunk, size_t(wanted), 0);
        if (count > 0) {
            m_buffer.append(chunk, qsizetype(count));
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        m_hungUp = true;
        // A socket at its end stays readable: its notifier would wake the loop for ever.
        m_notifier->setEnabled(false);
    }
}

std::optional<QByteArray> HandOverPeer::takeLine() {
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0) {
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    return line;
}

void HandOverPeer::answer(const QByteArray& bytes) {
    if (m_fd >= 0) {
        // A few bytes always fit an idle socket's buffer; a peer that has gone loses nothing.
        while (::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) < 0 &&
               errno == EINTR) {
        }
    }
    close();
}

void HandOverPeer::close() {
    if (m_fd < 0) {
        return;
    }
    m_notifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    deleteLater();
}

} // namespace vantora
