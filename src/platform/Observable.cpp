/*
 * Emits changed() at once, or only marks it as due while a BatchGuard lives.
 */
#include "platform/Observable.h"

namespace vantora {

Observable::Observable(QObject* parent)
    : QObject(parent) {}

Observable::~Observable() = default;

void Observable::notifyChanged() {
    if (m_batchDepth > 0) {
        m_changedInBatch = true;
        return;
    }
    emit changed();
}

Observable::BatchGuard::BatchGuard(Observable& observable)
    : m_observable(observable) {
    ++m_observable.m_batchDepth;
}

Observable::BatchGuard::~BatchGuard() {
    if (--m_observable.m_batchDepth == 0 && m_observable.m_changedInBatch) {
        // Cleared before emitting, so a slot that opens its own guard does not set off another
        // emission.
        m_observable.m_changedInBatch = false;
        emit m_observable.changed();
    }
}

} // namespace vantora
