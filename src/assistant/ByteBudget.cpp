/*
 * Reserves and returns bytes against a shared limit without a mutex.
 */
#include "assistant/ByteBudget.h"

namespace vantora {

bool ByteBudget::tryTake(qsizetype bytes) {
    qsizetype current = m_taken.load();
    do {
        // Subtracting keeps a huge request from overflowing, as current + bytes could.
        if (bytes > m_limit - current) {
            return false;
        }
    } while (!m_taken.compare_exchange_weak(current, current + bytes));
    return true;
}

void ByteBudget::giveBack(qsizetype bytes) {
    m_taken.fetch_sub(bytes);
}

} // namespace vantora
