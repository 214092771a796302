/*
 * Folds repeated requests into one shot of a zero timer.
 */
#include "ui/kit/CoalescedCall.h"

#include <QTimer>

namespace vantora {

CoalescedCall::CoalescedCall(QObject* owner, std::function<void()> call)
    : m_owner(owner)
    , m_call(std::move(call)) {}

void CoalescedCall::schedule() {
    if (m_pending) {
        return;
    }
    m_pending = true;
    QTimer::singleShot(0, m_owner, [this] {
        // Cleared before the call, so that the call itself may schedule another.
        m_pending = false;
        m_call();
    });
}

} // namespace vantora
