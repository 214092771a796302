/*
 * Builds token brokers and judge authorizations against a fake HTTP server, all reading one frozen
 * clock so grant expiry does not depend on real time.
 */
#include "AccountTestSupport.h"

namespace vantora::test {

QDateTime accountNowDate() {
    // Seconds become milliseconds, 1800000000000 here, which needs the 64-bit cast.
    return QDateTime::fromMSecsSinceEpoch(qint64(accountNow * 1000), Qt::UTC);
}

std::shared_ptr<TokenBroker> brokerFor(const FakeHttpServer& server,
                                       std::optional<QString> grantToken,
                                       TokenBroker::EventSink onEvent) {
    std::optional<AccessGrant> grant;
    if (grantToken) {
        // Expiry counts from the frozen clock, giving 1800003600.
        grant = AccessGrant{*grantToken, accountNow + 3600, std::nullopt};
    }
    return TokenBroker::create("device-1", "secret-1", VantoraAPIClient(server.baseUrl()),
                               std::move(grant), accountNowDate, std::move(onEvent));
}

JudgeAuth judgeAuthFor(const FakeHttpServer& server, std::optional<QString> grantToken) {
    return JudgeAuth::proxy(brokerFor(server, std::move(grantToken)));
}

} // namespace vantora::test
