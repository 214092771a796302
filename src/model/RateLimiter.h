#pragma once

#include <deque>
#include <memory>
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
    // Ends every wait still under way with CancelledError on the event loop's next turn (at
    // quit, never); none resumes inside this destructor.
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
    // A request waiting its turn may outlive the client that owns the limiter: its wait ends
    // with the limiter rather than resume into one gone. The end is posted, because a wait
    // resumed inside this destructor would run on into its callers while the objects around
    // the client are being taken apart; `m_gone` is set at once, so a turn that comes first
    // ends the wait too.
    CancellationToken m_ended;
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
};

} // namespace vantora
