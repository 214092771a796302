#pragma once

#include <mutex>
#include <optional>

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace vantora {

// The replies that need nothing of the main thread, given on a connection's own thread: the
// catalogue ("tools/list"), the largest and most asked-for answer, goes from its written copy
// to the socket as it is, never joined into a new line. Every method is safe on any thread.
class MCPQuickAnswer {
public:
    // The written "tools/list" result; none while the registry changes, so that every request
    // goes to the server until it has written the catalogue again.
    void setCatalogue(std::optional<QByteArray> text);

    // The reply to one request line, trimmed, when it asks for the catalogue and the server
    // would answer it exactly so: its parts, to be written one after the other, without the
    // newline. None for every other line, which the server then answers.
    std::optional<QByteArrayList> answer(QByteArrayView line) const;

private:
    mutable std::mutex m_lock;
    std::optional<QByteArray> m_catalogue;
};

} // namespace vantora
