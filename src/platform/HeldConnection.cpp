/*
 * Owns one socket descriptor, with -1 for none; a move leaves -1 behind, so two owners never close
 * the same one.
 */
#include "platform/HeldConnection.h"

#include <utility>

#include <unistd.h>

namespace vantora {

HeldConnection::HeldConnection(int fd)
    : m_fd(fd) {}

HeldConnection::~HeldConnection() {
    release();
}

HeldConnection::HeldConnection(HeldConnection&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

HeldConnection& HeldConnection::operator=(HeldConnection&& other) noexcept {
    // Without this test, moving onto itself would close the connection.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void HeldConnection::release() {
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
}

} // namespace vantora
