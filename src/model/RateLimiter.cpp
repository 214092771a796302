#include "model/RateLimiter.h"

#include <algorithm>

#include "platform/Async.h"
#include "platform/Clock.h"

namespace vantora {

namespace {
constexpr double kWindowSeconds = 60.0;
// Wake a little after the oldest stamp has left the window, never on its edge.
constexpr double kWindowSlack = 0.05;
} // namespace

RateLimiter::RateLimiter(int rpm, std::optional<double> budgetSeconds)
    : m_rpm(std::max(rpm, 1))
    , m_budgetSeconds(budgetSeconds)
    , m_started(Clock::current().uptime()) {}

QCoro::Task<void> RateLimiter::acquire(CancellationToken token) {
    Clock& clock = Clock::current();
    for (;;) {
        const double now = clock.uptime();
        if (now < m_penaltyUntil) {
            co_await sleepFor(m_penaltyUntil - now, token);
            continue;
        }
        while (!m_stamps.empty() && now - m_stamps.front() >= kWindowSeconds) {
            m_stamps.pop_front();
        }
        if (qsizetype(m_stamps.size()) >= m_rpm) {
            const double wait = m_stamps.front() + kWindowSeconds - now + kWindowSlack;
            co_await sleepFor(std::max(wait, 0.0), token);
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
