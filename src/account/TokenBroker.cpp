#include "account/TokenBroker.h"

#include <coroutine>
#include <map>

#include "account/VantoraAPIError.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"

namespace vantora {

// One token request and everyone waiting for its outcome.
struct TokenBroker::Renewal {
    bool done = false;
    std::optional<AccessGrant> grant;
    std::exception_ptr failure;
    quint64 nextWaiter = 1;
    std::map<quint64, std::function<void()>> waiters;

    void finish(std::optional<AccessGrant> result, std::exception_ptr error) {
        done = true;
        grant = std::move(result);
        failure = std::move(error);
        // Resumed waiters may start new renewals or drop the broker: take them out first.
        auto resuming = std::move(waiters);
        waiters.clear();
        for (auto& [id, resume] : resuming) {
            resume();
        }
    }
};

// Suspends until the renewal ends or the waiter's token is cancelled, whichever comes first;
// a cancelled waiter leaves the renewal running for the rest.
class TokenBroker::RenewalAwaiter {
public:
    RenewalAwaiter(std::shared_ptr<Renewal> renewal, CancellationToken cancel)
        : m_renewal(std::move(renewal))
        , m_cancel(std::move(cancel)) {}

    bool await_ready() const noexcept { return m_renewal->done || m_cancel.isCancelled(); }

    void await_suspend(std::coroutine_handle<> handle) {
        m_waiter = m_renewal->nextWaiter++;
        m_renewal->waiters.emplace(m_waiter, [this, handle] {
            m_cancel.removeCallback(m_callback);
            handle.resume();
        });
        m_callback = m_cancel.onCancel([this, handle] {
            m_renewal->waiters.erase(m_waiter);
            handle.resume();
        });
    }

    AccessGrant await_resume() const {
        if (!m_renewal->done) {
            throw CancelledError();
        }
        if (m_renewal->failure) {
            std::rethrow_exception(m_renewal->failure);
        }
        return *m_renewal->grant;
    }

private:
    std::shared_ptr<Renewal> m_renewal;
    CancellationToken m_cancel;
    quint64 m_waiter = 0;
    CancellationToken::CallbackId m_callback = 0;
};

namespace {

bool meansSignedOut(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const VantoraAPIError& error) {
        return error.kind() == VantoraAPIError::Kind::Unauthorized ||
               error.kind() == VantoraAPIError::Kind::SignedOut;
    } catch (...) {
        // Any other failure says nothing about the grant: it is not a sign-out.
        return false;
    }
}

} // namespace

TokenBroker::TokenBroker(QString deviceId, QString deviceSecret, VantoraAPIClient api,
                         std::optional<AccessGrant> grant, Now now, EventSink onEvent)
    : m_deviceId(std::move(deviceId))
    , m_deviceSecret(std::move(deviceSecret))
    , m_api(std::move(api))
    , m_now(now ? std::move(now) : Now([] { return Clock::current().now(); }))
    , m_onEvent(std::move(onEvent))
    , m_grant(std::move(grant)) {}

TokenBroker::~TokenBroker() = default;

std::shared_ptr<TokenBroker> TokenBroker::create(QString deviceId, QString deviceSecret,
                                                 VantoraAPIClient api,
                                                 std::optional<AccessGrant> grant, Now now,
                                                 EventSink onEvent) {
    return std::shared_ptr<TokenBroker>(
        new TokenBroker(std::move(deviceId), std::move(deviceSecret), std::move(api),
                        std::move(grant), std::move(now), std::move(onEvent)));
}

double TokenBroker::secondsLeft(const AccessGrant& grant) const {
    return grant.expiresAt - double(m_now().toMSecsSinceEpoch()) / 1000.0;
}

QCoro::Task<QString> TokenBroker::accessToken(CancellationToken cancel) {
    const auto self = shared_from_this();
    if (m_grant && secondsLeft(*m_grant) > renewalMarginSeconds) {
        // A copy: GCC 12 moves from the operand of co_return even when it names a member.
        const QString current = m_grant->accessToken;
        co_return current;
    }
    const AccessGrant renewed = co_await refresh(std::move(cancel));
    co_return renewed.accessToken;
}

QCoro::Task<QString> TokenBroker::tokenAfterRejection(QString rejected, CancellationToken cancel) {
    const auto self = shared_from_this();
    // A grant replaced since the refused token was handed out is used while it lasts at all.
    if (m_grant && m_grant->accessToken != rejected && secondsLeft(*m_grant) > 0) {
        const QString current = m_grant->accessToken;
        co_return current;
    }
    const AccessGrant renewed = co_await refresh(std::move(cancel));
    co_return renewed.accessToken;
}

QCoro::Task<AccessGrant> TokenBroker::refresh(CancellationToken cancel) {
    const auto self = shared_from_this();
    std::shared_ptr<Renewal> renewal = m_refreshing;
    if (!renewal) {
        renewal = std::make_shared<Renewal>();
        m_refreshing = renewal;
        // The request is not tied to any caller's token: one caller giving up must not fail
        // the others that share it.
        fireAndForget(runRenewal(weak_from_this(), renewal, m_api, m_deviceId, m_deviceSecret));
    }
    co_return co_await RenewalAwaiter(renewal, std::move(cancel));
}

QCoro::Task<void> TokenBroker::runRenewal(std::weak_ptr<TokenBroker> broker,
                                          std::shared_ptr<Renewal> renewal, VantoraAPIClient api,
                                          QString deviceId, QString deviceSecret) {
    std::optional<AccessGrant> grant;
    std::exception_ptr failure;
    try {
        grant = co_await api.token(std::move(deviceId), std::move(deviceSecret));
    } catch (...) {
        failure = std::current_exception();
    }
    if (const auto owner = broker.lock()) {
        owner->settle(renewal, grant, failure);
    }
    renewal->finish(std::move(grant), std::move(failure));
}

void TokenBroker::settle(const std::shared_ptr<Renewal>& renewal,
                         const std::optional<AccessGrant>& grant, std::exception_ptr failure) {
    if (grant) {
        m_grant = grant;
        if (m_onEvent) {
            m_onEvent(Event::refreshed(*grant));
        }
    } else if (meansSignedOut(failure)) {
        m_grant.reset();
        if (m_onEvent) {
            m_onEvent(Event::signedOut());
        }
    }
    if (m_refreshing == renewal) {
        m_refreshing.reset();
    }
}

} // namespace vantora
