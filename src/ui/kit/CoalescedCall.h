#pragma once

#include <functional>

class QObject;

namespace vantora {

// Runs a call once at the next turn of the event loop however often it was asked for
// meanwhile, so a burst of store changes redraws a view once. Never after its owner is gone.
class CoalescedCall {
public:
    CoalescedCall(QObject* owner, std::function<void()> call);

    void schedule();
    bool pending() const { return m_pending; }

private:
    QObject* m_owner;
    std::function<void()> m_call;
    bool m_pending = false;
};

} // namespace vantora
