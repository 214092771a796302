/*
 * Turns sign-in operations into HTTP requests to the auth backend and turns the answers into
 * sessions, a set of provider names or exceptions. The operations that post go through request()
 * to the free coroutine post(), which checks the refusal, sends, and maps failures to
 * SupabaseAuthError; small wrapper coroutines then decode or drop the body. Reading the settings
 * takes a separate path that treats most problems as "no providers". The coroutines are free
 * functions that take the client by value, so a running operation depends on its own copy and not
 * on the object it was called on. makeAuthClient() assembles the client from configuration and
 * sets its refusal before anyone uses it.
 */
#include "account/SupabaseAuthClient.h"

#include <QUrlQuery>

#include "account/SupabaseAuthError.h"
#include "model/JSONValue.h"
#include "model/ServiceLocations.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "platform/NetworkError.h"

namespace vantora {

namespace {

// The URL with path components appended to its path, whether or not that ends in "/".
QUrl appendingPath(QUrl url, const QString& path) {
    // The added path must not start with "/", or the result holds a double slash. With
    // "auth/google", a base path of "/api" gives "/api/auth/google" and an empty one gives
    // "/auth/google".
    QString joined = url.path();
    if (!joined.endsWith(QChar(u'/'))) {
        joined.append(QChar(u'/'));
    }
    url.setPath(joined + path);
    return url;
}

// Parameters are values because the coroutine can outlive the caller's arguments; references could
// dangle after the first suspension.
QCoro::Task<QByteArray> post(SupabaseAuthClient client, std::shared_ptr<HttpClient> http,
                             QString path, std::optional<QString> query, JSONValue body,
                             CancellationToken token) {
    // Thrown inside the coroutine, so the caller meets it when awaiting the task, not at the call
    // itself.
    if (client.refusal()) {
        throw SupabaseAuthError::network(*client.refusal());
    }
    QUrl url = client.endpoint(path);
    if (query) {
        // The query is joined as text and parsed strictly, so it must arrive already
        // percent-encoded and without its "?", as "grant_type=pkce" does.
        url = QUrl(url.toString(QUrl::FullyEncoded) + QChar(u'?') + *query, QUrl::StrictMode);
    }
    HttpRequest request("POST", url);
    request.timeoutSeconds = SupabaseAuthClient::requestTimeoutSeconds;
    request.token = token;
    request.body = body.toJson();
    request.headers.set("apikey", client.publishableKey().toUtf8());
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Accept", "application/json");

    HttpResponse response;
    try {
        // Only NetworkError is translated; other exceptions pass through, which lets a
        // cancellation reach the caller as itself.
        response = co_await http->send(std::move(request));
    } catch (const NetworkError&) {
        throw SupabaseAuthError::unreachable();
    }
    if (response.isSuccess()) {
        co_return response.body;
    }
    // Stays empty when the header is absent, so the error factory can tell "no wait given" from a
    // value; the text is handed over unparsed.
    std::optional<QString> retryAfter;
    if (response.headers.contains("Retry-After")) {
        retryAfter = QString::fromLatin1(response.headers.value("Retry-After"));
    }
    throw SupabaseAuthError::from(response.status, response.body, retryAfter);
}

QCoro::Task<QSet<QString>> readSettings(SupabaseAuthClient client, std::shared_ptr<HttpClient> http,
                                        CancellationToken token) {
    // The backend refuses a request without the key, and a refused address is asked nothing:
    // either way no provider is on.
    if (client.whyNothingIsSent()) {
        co_return QSet<QString>();
    }
    HttpRequest request("GET", client.endpoint(QStringLiteral("settings")));
    request.timeoutSeconds = SupabaseAuthClient::settingsTimeoutSeconds;
    request.token = token;
    request.headers.set("apikey", client.publishableKey().toUtf8());
    const HttpResponse response = co_await http->send(std::move(request));

    QSet<QString> providers;
    // Exactly 200 is required here, while post() accepts whatever isSuccess() does.
    if (response.status != 200) {
        co_return providers;
    }
    JSONValue answer;
    try {
        answer = JSONValue::fromJson(response.body);
    } catch (const Error&) {
        co_return providers;
    }
    // Kept in a named local so that whatever the members reference points into lives through the
    // loop.
    const auto external = answer.asObject().value(QStringLiteral("external"));
    const auto& members = external.asObject();
    for (auto member = members.cbegin(); member != members.cend(); ++member) {
        // The type is tested before the value is read, so {"google": true, "email": false, "x":
        // "true"} yields only "google".
        if (member.value().isBool() && member.value().asBool()) {
            providers.insert(member.key());
        }
    }
    co_return providers;
}

// Owns the request's task while it runs; errors from the request or from decoding surface when the
// returned task is awaited.
QCoro::Task<SupabaseSession> postForSession(QCoro::Task<QByteArray> answer) {
    co_return decodeSession(co_await std::move(answer));
}

// Success carries no data, but the await is still needed: it rethrows the request's failure.
QCoro::Task<void> postIgnoringBody(QCoro::Task<QByteArray> answer) {
    co_await std::move(answer);
}

} // namespace

SupabaseAuthClient::SupabaseAuthClient(QUrl baseURL, QString publishableKey, QUrl googleStartURL,
                                       std::shared_ptr<HttpClient> http)
    : m_baseURL(std::move(baseURL))
    , m_publishableKey(std::move(publishableKey))
    , m_googleStartURL(std::move(googleStartURL))
    , m_http(http ? std::move(http) : std::make_shared<HttpClient>()) {
    // Uses the member because the baseURL parameter has already been moved from. A connection
    // passed in by the caller is changed too, for everyone who shares it.
    m_http->allowPlainHttpToLoopbackFor(m_baseURL);
}

QString SupabaseAuthClient::missingKeySentence() {
    return QStringLiteral("This build of Vantora has no sign-in key, so it cannot send a sign-in. "
                          "Start it with VantoraSupabasePublishableKey set to the account "
                          "service's publishable key.");
}

// The missing key is reported first, so a client with both problems shows only that sentence until
// a key is set.
std::optional<QString> SupabaseAuthClient::whyNothingIsSent() const {
    if (lacksPublishableKey()) {
        return missingKeySentence();
    }
    return m_refusal;
}

QUrl SupabaseAuthClient::endpoint(const QString& path) const {
    return appendingPath(m_baseURL, QStringLiteral("auth/v1/") + path);
}

QCoro::Task<QSet<QString>> SupabaseAuthClient::settings(CancellationToken token) const {
    return readSettings(*this, m_http, std::move(token));
}

QCoro::Task<void> SupabaseAuthClient::sendCode(QString email, CancellationToken token) const {
    return postIgnoringBody(request(QStringLiteral("otp"), std::nullopt,
                                    JSONValue::object({{QStringLiteral("create_user"), true},
                                                       {QStringLiteral("email"), email}}),
                                    std::move(token)));
}

QCoro::Task<SupabaseSession> SupabaseAuthClient::verifyCode(QString email, QString code,
                                                            CancellationToken token) const {
    // The JSON member "token" is the user's one-time code; the parameter named token only cancels
    // the request.
    return postForSession(request(QStringLiteral("verify"), std::nullopt,
                                  JSONValue::object({{QStringLiteral("email"), email},
                                                     {QStringLiteral("token"), code},
                                                     {QStringLiteral("type"), "email"}}),
                                  std::move(token)));
}

QCoro::Task<SupabaseSession> SupabaseAuthClient::exchangeCode(QString authCode, QString verifier,
                                                              CancellationToken token) const {
    // Shares the "token" path with refresh(); the grant_type query tells the two apart. The
    // verifier must be the one whose challenge went into googleURL().
    return postForSession(request(QStringLiteral("token"), QStringLiteral("grant_type=pkce"),
                                  JSONValue::object({{QStringLiteral("auth_code"), authCode},
                                                     {QStringLiteral("code_verifier"), verifier}}),
                                  std::move(token)));
}

QCoro::Task<SupabaseSession> SupabaseAuthClient::refresh(QString refreshToken,
                                                         CancellationToken token) const {
    return postForSession(request(
        QStringLiteral("token"), QStringLiteral("grant_type=refresh_token"),
        JSONValue::object({{QStringLiteral("refresh_token"), refreshToken}}), std::move(token)));
}

QUrl SupabaseAuthClient::googleURL(const QString& challenge) const {
    QUrl url = m_googleStartURL;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    // Replaces any query the configured start URL already had, rather than adding to it.
    url.setQuery(query);
    return url;
}

QCoro::Task<QByteArray> SupabaseAuthClient::request(QString path, std::optional<QString> query,
                                                    JSONValue body, CancellationToken token) const {
    return post(*this, m_http, std::move(path), std::move(query), std::move(body),
                std::move(token));
}

SupabaseAuthClient makeAuthClient() {
    // An absent key setting becomes an empty string, which lacksPublishableKey() reports as
    // missing, so construction still succeeds.
    SupabaseAuthClient client(
        ServiceLocations::authBaseURL(),
        infoPlistString(QStringLiteral("VantoraSupabasePublishableKey")).value_or(QString()),
        appendingPath(ServiceLocations::apiBaseURL(), QStringLiteral("auth/google")));
    // The auth address's refusal wins when both are refused. With neither refused, the second
    // call's empty result leaves the client free to send.
    auto refusal = ServiceLocations::authBaseURLRefusal();
    client.setRefusal(refusal ? std::move(refusal) : ServiceLocations::apiBaseURLRefusal());
    return client;
}

} // namespace vantora
