#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include <qcorotask.h>

#include "account/AccessGrant.h"
#include "account/VantoraAPIClient.h"
#include "platform/CancellationToken.h"

namespace vantora {

// Holds this Mac's current access grant and hands out bearer tokens for the classifier,
// renewing the grant with the device secret when it is about to run out or its token was
// refused. Callers that need a renewal at the same moment share one token request. Lives on the
// main thread and is always held by a shared pointer, so a renewal in flight never outlives it
// unsafely.
class TokenBroker : public std::enable_shared_from_this<TokenBroker> {
public:
    // What the broker tells its owner.
    struct Event {
        enum class Kind { Refreshed, SignedOut };

        static Event refreshed(AccessGrant grant) { return {Kind::Refreshed, std::move(grant)}; }
        static Event signedOut() { return {Kind::SignedOut, std::nullopt}; }

        Kind kind;
        // The new grant of a Refreshed event.
        std::optional<AccessGrant> grant;

        bool operator==(const Event& other) const = default;
    };

    using Now = std::function<QDateTime()>;
    using EventSink = std::function<void(const Event&)>;

    // A grant is renewed once fewer than this many seconds of it are left.
    static constexpr double renewalMarginSeconds = 120.0;

    // `now` defaults to the program's clock; the sink is called on the main thread, in the
    // middle of the broker's work, so a receiver that does more than note the event posts it.
    static std::shared_ptr<TokenBroker> create(QString deviceId, QString deviceSecret,
                                               VantoraAPIClient api,
                                               std::optional<AccessGrant> grant = std::nullopt,
                                               Now now = {}, EventSink onEvent = {});
    ~TokenBroker();
    TokenBroker(const TokenBroker&) = delete;
    TokenBroker& operator=(const TokenBroker&) = delete;

    // The current grant's token while more than the renewal margin is left, else a new one.
    // A cancelled caller stops waiting, but a renewal it started runs on for the others.
    QCoro::Task<QString> accessToken(CancellationToken cancel = {});
    // A token to use after the classifier refused `rejected`: a renewal unless the grant was
    // already replaced by one that has not expired.
    QCoro::Task<QString> tokenAfterRejection(QString rejected, CancellationToken cancel = {});
    // Joins the renewal in flight, or starts one; the grant it brings is the broker's after it.
    QCoro::Task<AccessGrant> refresh(CancellationToken cancel = {});

    const QString& deviceId() const { return m_deviceId; }
    // The account service the broker renews its grants with.
    const VantoraAPIClient& api() const { return m_api; }
    const std::optional<AccessGrant>& grant() const { return m_grant; }
    bool isRefreshing() const { return m_refreshing != nullptr; }

private:
    struct Renewal;
    class RenewalAwaiter;

    TokenBroker(QString deviceId, QString deviceSecret, VantoraAPIClient api,
                std::optional<AccessGrant> grant, Now now, EventSink onEvent);

    // Seconds from now until the grant's expiry.
    double secondsLeft(const AccessGrant& grant) const;
    void settle(const std::shared_ptr<Renewal>& renewal, const std::optional<AccessGrant>& grant,
                std::exception_ptr failure);

    static QCoro::Task<void> runRenewal(std::weak_ptr<TokenBroker> broker,
                                        std::shared_ptr<Renewal> renewal, VantoraAPIClient api,
                                        QString deviceId, QString deviceSecret);

    QString m_deviceId;
    QString m_deviceSecret;
    VantoraAPIClient m_api;
    Now m_now;
    EventSink m_onEvent;
    std::optional<AccessGrant> m_grant;
    std::shared_ptr<Renewal> m_refreshing;
};

} // namespace vantora
