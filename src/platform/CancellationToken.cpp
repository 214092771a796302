/*
 * Lets the holder of any copy of a token stop work waiting on another, as copies point to one
 * State. Cancelling happens once and is not undone.
 */
#include "platform/CancellationToken.h"

#include <map>

#include "platform/Error.h"

namespace vantora {

struct CancellationToken::State {
    bool cancelled = false;
    // Starts at 1 because onCancel returns 0 when nothing was registered; removing 0 then erases
    // nothing.
    CallbackId nextId = 1;
    std::map<CallbackId, std::function<void()>> callbacks;
};

CancellationToken::CancellationToken()
    : m_state(std::make_shared<State>()) {}

void CancellationToken::cancel() const {
    if (m_state->cancelled) {
        return;
    }
    // Set before the callbacks run, so a resumed waiter sees the cancellation and a callback added
    // meanwhile runs at once.
    m_state->cancelled = true;
    // Callbacks resume waiters, which may add or remove callbacks: take them out first.
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    for (auto& [id, callback] : callbacks) {
        callback();
    }
}

bool CancellationToken::isCancelled() const {
    return m_state->cancelled;
}

void CancellationToken::throwIfCancelled() const {
    if (m_state->cancelled) {
        throw CancelledError();
    }
}

CancellationToken::CallbackId CancellationToken::onCancel(std::function<void()> callback) const {
    if (m_state->cancelled) {
        callback();
        return 0;
    }
    const CallbackId id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return id;
}

void CancellationToken::removeCallback(CallbackId id) const {
    m_state->callbacks.erase(id);
}

} // namespace vantora
