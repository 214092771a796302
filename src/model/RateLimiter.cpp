#include "model/RateLimiter.h"

#include <algorithm>

#include <QCoreApplication>

#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/EitherCancellation.h"
#include "platform/Error.h"

namespace vantora {

namespace {
constexpr double kWindowSeconds = 60.0;
// Wake a little after the oldest stamp has left the window, never on its edge.
constexpr double kWindowSlack = 0.05;

// Sleeps the seconds unless the caller's token or the limiter's end comes first, which ends the
// sleep with CancelledError.
QCoro::Task<void> sleepUnlessEnded(double seconds, CancellationToken token,
                                   CancellationToken ended) {
    const EitherCancellation either(std::move(token), std::move(ended));
    co_await sleepFor(seconds, either.token());
}

} // namespace

RateLimiter::RateLimiter(int rpm, std::optional<double> budgetSeconds)
    : m_rpm(std::max(rpm, 1))
    , m_budgetSeconds(budgetSeconds)
    , m_started(Clock::current().uptime()) {}

RateLimiter::~RateLimiter() {
    *m_gone = true;
    if (QCoreApplication::instance() != nullptr) {
        postToMain([ended = m_ended] { ended.cancel(); });
    } else {
        m_ended.cancel();
    }
}

QCoro::Task<void> RateLimiter::acquire(CancellationToken token) {
    // Copies: once the limiter is gone, the wait ends touching nothing of it.
    const CancellationToken ended = m_ended;
    const std::shared_ptr<const bool> gone = m_gone;
    Clock& clock = Clock::current();
    for (;;) {
        const double now = clock.uptime();
        if (now < m_penaltyUntil) {
            co_await sleepUnlessEnded(m_penaltyUntil - now, token, ended);
            if (*gone) {
                throw CancelledError();
            }
            continue;
        }
        while (!m_stamps.empty() && now - m_stamps.front() >= kWindowSeconds) {
            m_stamps.pop_front();
        }
        if (qsizetype(m_stamps.size()) >= m_rpm) {
            const double wait = m_stamps.front() + kWindowSeconds - now + kWindowSlack;
            co_await sleepUnlessEnded(std::max(wait, 0.0), token, ended);
            if (*gone) {
                throw CancelledError();
            }
            continue;
        }
        m_stamps.push_back(clock.uptime());
        co_return;
    }
}

void RateLimiter::penalize(double seconds) {
    m_throttledEvents += 1;
    m_penaltyUntil = std::max(m_penaltyUntil, Clock::current().uptime() + seconds);
}

bool RateLimiter::budgetExhausted() const {
    return m_budgetSeconds && Clock::current().uptime() - m_started > *m_budgetSeconds;
}

} // namespace vantora
