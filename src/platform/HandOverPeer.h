#pragma once

#include <optional>

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace vantora {

// A later start's connection to the running copy, on a descriptor of its own: what it sends
// is gathered until a line ends, and the answer is written before the connection closes.
// Closing deletes the object once control is back in the event loop.
class HandOverPeer : public QObject {
    Q_OBJECT

public:
    // Takes the connected, non-blocking descriptor over; more than maximumBytes from it is
    // never read.
    HandOverPeer(int fd, qint64 maximumBytes, QObject* parent);
    ~HandOverPeer() override;

    bool isOpen() const { return m_fd >= 0; }
    // Whether the peer has sent anything, read or still waiting in the system's buffer.
    bool hasSent() const;
    // Reads what has arrived without waiting, and stops one byte past the most this peer may
    // send; the peer hanging up is noted, not acted on, so that a line sent just before it is
    // still taken.
    void receive();
    qint64 bufferedBytes() const { return m_buffer.size(); }
    // Whether the peer sent more than it may; what it sends after is left unread.
    bool sentTooMuch() const { return m_buffer.size() > m_maximumBytes; }
    bool hasHungUp() const { return m_hungUp; }
    // The first whole line, without its line end; none while the line is still arriving.
    std::optional<QByteArray> takeLine();
    // Writes the answer and closes.
    void answer(const QByteArray& bytes);
    void close();

signals:
    // Something arrived, or the peer hung up.
    void readable();

private:
    int m_fd = -1;
    qint64 m_maximumBytes = 0;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_hungUp = false;
};

} // namespace vantora
