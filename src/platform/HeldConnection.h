#pragma once

namespace vantora {

// A connected socket kept open until it is let go or its owner ends; it only holds the
// descriptor, nothing is read or written through it.
class HeldConnection {
public:
    HeldConnection() = default;
    explicit HeldConnection(int fd);
    ~HeldConnection();
    HeldConnection(HeldConnection&& other) noexcept;
    HeldConnection& operator=(HeldConnection&& other) noexcept;
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

    // Whether a connection is held.
    bool held() const { return m_fd >= 0; }
    // Closes the connection now; holding none is no fault.
    void release();

private:
    int m_fd = -1;
};

} // namespace vantora
