#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include "account/JudgeAuth.h"
#include "account/NolvexResponse.h"
#include "model/JSONValue.h"
#include "platform/CancellationToken.h"
#include "platform/HttpResponse.h"

namespace vantora {

class HttpClient;

// Puts one question set to the remote keyword classifier and returns its answers, retrying
// while it is overloaded or rate-limits the account and renewing the token once when it is
// refused. Immutable after construction; each call keeps its own retry state.
class ZandroClient {
public:
    // Waits that many seconds; a cancelled token ends the wait with CancelledError.
    using Sleep = std::function<QCoro::Task<void>(double seconds, CancellationToken cancel)>;

    static constexpr double requestTimeoutSeconds = 60.0;
    // The most a call waits in all for rate limits to pass.
    static constexpr double rateLimitBudgetSeconds = 120.0;
    static constexpr double retryAfterCapSeconds = 30.0;
    static constexpr double maxJitterSeconds = 0.25;

    ZandroClient(JudgeAuth auth, QString model, std::shared_ptr<HttpClient> session,
                 Sleep sleep = defaultSleep);

    const JudgeAuth& auth() const { return m_auth; }
    const QString& model() const { return m_model; }

    // One classifier call with at most `attempts` requests while the service is overloaded.
    // Throws ZandroError, CancelledError, a transport error (never retried), an account service
    // error from the broker, or EncodingError for a state that cannot be written.
    QCoro::Task<NolvexResponse> send(JSONValue state, JSONValue::Object questions, int attempts,
                                     CancellationToken cancel = {}) const;

    // The endpoint and a bearer token; after a refusal, `rejected` is the token refused.
    QCoro::Task<std::pair<QUrl, QString>> bearerToken(std::optional<QString> rejected,
                                                      CancellationToken cancel = {}) const;

    // The wait a reply's Retry-After asks for (seconds, capped, plus jitter); absent when it
    // gives no usable number.
    static std::optional<double> retryAfterDelay(const HttpResponse& reply);
    // The wait before retrying after attempt number `attempt` (from 0), plus jitter.
    static double backoffDelay(int attempt);
    // The text of an error reply: its JSON "message", else the start of the body.
    static QString errorMessage(const QByteArray& body);
    // Waits on the program's clock.
    static QCoro::Task<void> defaultSleep(double seconds, CancellationToken cancel);

private:
    static QCoro::Task<std::pair<QUrl, QString>>
    tokenFrom(JudgeAuth auth, std::optional<QString> rejected, CancellationToken cancel);

    JudgeAuth m_auth;
    QString m_model;
    std::shared_ptr<HttpClient> m_session;
    Sleep m_sleep;
};

} // namespace vantora
