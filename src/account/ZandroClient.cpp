/*
 * Sends one question set as a JSON POST and loops until it has an answer or a failure that is not
 * retried. Each round gets a bearer token from the broker, posts the same body and lets the status
 * decide whether to return, renew the token, wait and go round again, or throw. The loop keeps its
 * state in locals: a flag allows one renewal, a count limits the overload retries and a sum of
 * seconds limits the waits for rate limits.
 */
#include "account/ZandroClient.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <QRandomGenerator>

#include "account/NolvexRequest.h"
#include "account/TokenBroker.h"
#include "account/VantoraAPIError.h"
#include "account/ZandroError.h"
#include "platform/Async.h"
#include "platform/CNumber.h"
#include "platform/HttpClient.h"
#include "platform/JsonDecode.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

constexpr int kErrorMessageBytes = 200;
constexpr int kInvalidAnswerBytes = 300;
constexpr double kMaxBackoffSeconds = 8.0;

// Uniform over [0, maxJitterSeconds], drawn from the system's secure random source so that
// many clients never fall into step.
double jitter() {
    // A double holds every integer up to 2^53 exactly, so the division works on exact numbers.
    // Both ends can be drawn, so the result can be 0 or the full maxJitterSeconds.
    constexpr quint64 steps = quint64(1) << 53;
    std::uniform_int_distribution<quint64> draw(0, steps);
    return double(draw(*QRandomGenerator::system())) / double(steps) *
           ZandroClient::maxJitterSeconds;
}

// 429 is not among these, because send() limits it by the total time waited and not by the number
// of attempts.
bool isOverloadStatus(int status) {
    return status == 500 || status == 502 || status == 503 || status == 504 || status == 529;
}

} // namespace

ZandroClient::ZandroClient(JudgeAuth auth, QString model, std::shared_ptr<HttpClient> session,
                           Sleep sleep)
    : m_auth(std::move(auth))
    , m_model(std::move(model))
    , m_session(std::move(session))
    , m_sleep(sleep ? std::move(sleep) : Sleep(defaultSleep)) {
    if (m_session) {
        m_session->allowPlainHttpToLoopbackFor(m_auth.endpoint);
    }
}

QCoro::Task<NolvexResponse> ZandroClient::send(JSONValue state, JSONValue::Object questions,
                                               int attempts, CancellationToken cancel) const {
    // Built once, so each retry posts the same bytes. A state that cannot be written throws here,
    // before a token is asked for.
    const QByteArray body = nolvexRequestBody(m_model, questions, state);
    if (attempts < 1) {
        throw ZandroError::overloaded();
    }
    // Copies, so the call does not depend on this client outliving it.
    const JudgeAuth auth = m_auth;
    const std::shared_ptr<HttpClient> session = m_session;
    const Sleep sleep = m_sleep;

    int attempt = 0;
    bool refreshed = false;
    double rateLimitWait = 0;
    std::optional<QString> rejected;
    for (;;) {
        cancel.throwIfCancelled();
        const std::pair<QUrl, QString> bearer = co_await tokenFrom(auth, rejected, cancel);

        HttpRequest request("POST", bearer.first);
        request.timeoutSeconds = requestTimeoutSeconds;
        request.token = cancel;
        request.headers.set("Authorization", "Bearer " + bearer.second.toUtf8());
        request.headers.set("Accept", "application/json");
        request.setJsonBody(body);
        const HttpResponse reply = co_await session->send(std::move(request));

        const int status = reply.status;
        if (status == 401 || status == 403) {
            // The flag is never set back, so a second refusal ends the call even when overloads or
            // rate limits came in between.
            if (refreshed) {
                throw ZandroError::signedOut();
            }
            refreshed = true;
            rejected = bearer.second;
            continue;
        }
        if (status == 200) {
            try {
                co_return NolvexResponse::decode(reply.body);
            } catch (const DecodingError&) {
                throw ZandroError::invalidResponse(
                    QString::fromUtf8(reply.body.left(kInvalidAnswerBytes)));
            }
        }
        if (isOverloadStatus(status)) {
            // With attempts at 3, the call waits after the first and second overload and throws on
            // the third without waiting.
            const int next = attempt + 1;
            if (next >= attempts) {
                throw ZandroError::overloaded();
            }
            const double delay = retryAfterDelay(reply).value_or(backoffDelay(attempt));
            co_await sleep(delay, cancel);
            attempt = next;
            // The next round asks for the broker's current token. If the refused one were kept, it
            // would ask for another renewal.
            rejected.reset();
            continue;
        }
        if (status == 429) {
            // A 429 leaves the attempt number alone, so without a Retry-After the base of each
            // wait stays the same.
            const double delay = retryAfterDelay(reply).value_or(backoffDelay(attempt));
            // Checked before the wait begins: after 100 seconds of waiting, a further 30 would
            // pass the budget of 120, so the call gives up at once.
            if (rateLimitWait + delay > rateLimitBudgetSeconds) {
                throw ZandroError::overloaded();
            }
            co_await sleep(delay, cancel);
            rateLimitWait += delay;
            rejected.reset();
            continue;
        }
        throw ZandroError::http(status, errorMessage(reply.body));
    }
}

QCoro::Task<std::pair<QUrl, QString>> ZandroClient::bearerToken(std::optional<QString> rejected,
                                                                CancellationToken cancel) const {
    return tokenFrom(m_auth, std::move(rejected), std::move(cancel));
}

QCoro::Task<std::pair<QUrl, QString>>
ZandroClient::tokenFrom(JudgeAuth auth, std::optional<QString> rejected, CancellationToken cancel) {
    try {
        if (rejected) {
            const QString renewed = co_await auth.broker->tokenAfterRejection(*rejected, cancel);
            co_return std::pair<QUrl, QString>(auth.endpoint, renewed);
        }
        const QString current = co_await auth.broker->accessToken(cancel);
        co_return std::pair<QUrl, QString>(auth.endpoint, current);
    } catch (const VantoraAPIError& error) {
        // Only a refusal by the account service becomes a classifier error. Its other failures
        // pass through unchanged.
        if (error.kind() == VantoraAPIError::Kind::Unauthorized ||
            error.kind() == VantoraAPIError::Kind::SignedOut) {
            throw ZandroError::signedOut();
        }
        throw;
    }
}

std::optional<double> ZandroClient::retryAfterDelay(const HttpResponse& reply) {
    if (!reply.headers.contains("Retry-After")) {
        return std::nullopt;
    }
    const QString text =
        TextForms::trimSpacesAndTabs(QString::fromLatin1(reply.headers.value("Retry-After")));
    const std::optional<double> value = CNumber::parseDecimal(text);
    // NaN needs its own test, because comparing it with 0 is false and would let it through.
    if (!value || std::isnan(*value) || *value < 0) {
        return std::nullopt;
    }
    // The jitter is added after the cap, so a header of 90 gives a wait between 30 and 30.25
    // seconds.
    return std::min(*value, retryAfterCapSeconds) + jitter();
}

double ZandroClient::backoffDelay(int attempt) {
    // The base doubles from 0.5 through 1, 2 and 4 to 8 seconds at attempt 4 and stays there.
    const double base = std::min(std::ldexp(0.5, std::min(attempt, 16)), kMaxBackoffSeconds);
    return base + jitter();
}

QString ZandroClient::errorMessage(const QByteArray& body) {
    try {
        // JSON that is not an object, or whose message is not a string, throws nothing and also
        // ends at the start of the body.
        const QJsonValue message = parseJson(body).toObject().value(QStringLiteral("message"));
        if (message.isString()) {
            return message.toString();
        }
    } catch (const DecodingError&) {
        // Not JSON: the start of the body says what went wrong.
    }
    return QString::fromUtf8(body.left(kErrorMessageBytes));
}

QCoro::Task<void> ZandroClient::defaultSleep(double seconds, CancellationToken cancel) {
    return sleepFor(seconds, std::move(cancel));
}

} // namespace vantora
