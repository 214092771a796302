#pragma once

#include <functional>
#include <utility>

namespace vantora {

// Stops one exchange on the wire: the caller throws it when the request is cancelled, and the
// network library says what stopping does once the exchange is under way, which ends the
// exchange within the call. Stopped before then,
// the action runs as it is set. Both sides use it on one thread. Kept to this header: the
// network library shares no compiled code with the program.
class WireStop {
public:
    void stop() {
        m_stopped = true;
        if (m_action) {
            std::exchange(m_action, {})();
        }
    }
    void setAction(std::function<void()> action) {
        m_action = std::move(action);
        if (m_stopped && m_action) {
            std::exchange(m_action, {})();
        }
    }
    void clearAction() { m_action = {}; }

private:
    std::function<void()> m_action;
    bool m_stopped = false;
};

} // namespace vantora
