#pragma once

#include <functional>
#include <memory>

#include <QtGlobal>

namespace vantora {

// A shared flag that a caller sets to ask running work to stop. Copies share one state.
// Cancel and register callbacks on the thread the work runs on (the main thread).
class CancellationToken {
public:
    using CallbackId = quint64;

    CancellationToken();

    void cancel() const;
    bool isCancelled() const;
    // Throws CancelledError when the token is cancelled.
    void throwIfCancelled() const;

    // Calls the callback once on cancel(); when already cancelled, calls it now and returns 0.
    CallbackId onCancel(std::function<void()> callback) const;
    void removeCallback(CallbackId id) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace vantora
