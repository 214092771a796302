#pragma once

#include <deque>
#include <optional>

#include <qcorotask.h>

#include "platform/CancellationToken.h"

namespace vantora {

// Keeps a client under a number of requests per sliding 60-second window, holds every request
// back while a throttling penalty runs, and carries an optional total time budget. Lives on the
// main thread; acquire() gives the thread up while it waits, so callers interleave freely.
class RateLimiter {
public:
    explicit RateLimiter(int rpm, std::optional<double> budgetSeconds = std::nullopt);
    // Ends every wait still under way with CancelledError, at once.
    ~RateLimiter();
    RateLimiter(const RateLimiter&) = delete;
    RateLimiter& operator=(const RateLimiter&) = delete;

    // Returns once one more request may be sent, having recorded it. A cancelled token, or the
    // limiter's end, ends a wait with CancelledError and records nothing.
    QCoro::Task<void> acquire(CancellationToken token = CancellationToken());

    // The remote service throttled us: nothing is admitted for the given seconds. A penalty
    // never shortens an earlier one.
    void penalize(double seconds);

    bool budgetExhausted() const;

    int rpm() const { return m_rpm; }
    std::optional<double> budgetSeconds() const { return m_budgetSeconds; }
    double penaltyUntil() const { return m_penaltyUntil; }
    double started() const { return m_started; }
    int throttledEvents() const { return m_throttledEvents; }

private:
    int m_rpm;
    std::optional<double> m_budgetSeconds;
    std::deque<double> m_stamps;
    double m_penaltyUntil = 0.0;
    double m_started;
    int m_throttledEvents = 0;
    // Cancelled when the limiter goes: a request waiting its turn may outlive the client that
    // owns the limiter, and its wait must end then rather than resume into a limiter gone.
    CancellationToken m_ended;
};

} // namespace vantora
