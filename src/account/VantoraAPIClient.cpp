/*
 * Sends requests to the account service and turns its answers into grants or VantoraAPIError.
 * registerDevice() and token() build a JSON body and hand it to grantFrom(), which posts it
 * through send() and decodes the grant. send() returns the body of a 2xx answer and passes other
 * statuses to mapError(), whose kinds tell TokenBroker whether the device is signed out. A refusal
 * set on the client stops a request before it is built.
 */
#include "account/VantoraAPIClient.h"

#include "model/ServiceLocations.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "platform/JsonDecode.h"

namespace vantora {

VantoraAPIClient::VantoraAPIClient(QUrl baseURL, std::shared_ptr<HttpClient> session)
    : m_baseURL(std::move(baseURL))
    , m_session(session ? std::move(session) : std::make_shared<HttpClient>()) {
    // This also applies to a session passed in, which its other holders share.
    m_session->allowPlainHttpToLoopbackFor(m_baseURL);
}

// The slash is added because setPath replaces the whole path: base path "/base" and path "token"
// give "/base/api/v1/token", where plain joining would give "/baseapi/v1/token". An empty base
// path gives "/api/v1/token".
QUrl VantoraAPIClient::endpoint(const QString& path) const {
    QUrl url = m_baseURL;
    QString basePath = url.path();
    if (!basePath.endsWith(u'/')) {
        basePath += u'/';
    }
    url.setPath(basePath + QStringLiteral("api/v1/") + path);
    return url;
}

// Parameters are taken by value because the coroutine can outlive the caller's arguments. Members
// are read only before the co_await, so this client may be destroyed while the answer is pending;
// keep it so when adding code after it.
QCoro::Task<QByteArray> VantoraAPIClient::send(QByteArray method, QString path,
                                               std::optional<QString> bearerToken,
                                               std::optional<JSONValue> body,
                                               CancellationToken cancel) const {
    if (m_refusal) {
        throw VantoraAPIError::network(*m_refusal);
    }
    HttpRequest request(std::move(method), endpoint(path));
    request.timeoutSeconds = requestTimeoutSeconds;
    request.token = cancel;
    request.headers.set("Accept", "application/json");
    if (bearerToken) {
        request.headers.set("Authorization", "Bearer " + bearerToken->toUtf8());
    }
    if (body) {
        JsonWriter::Options options;
        // A NaN or infinity in the body makes the writing fail. This happens outside the try
        // below, so the error is not reported as a network failure.
        options.nonFiniteFails = true;
        request.setJsonBody(body->toJson(options));
    }
    // Keeps the connection manager alive for the whole exchange, whatever happens to this copy.
    const std::shared_ptr<HttpClient> session = m_session;
    HttpResponse response;
    try {
        // The catch for CancelledError must stay ahead of the general one, or a caller who gave up
        // would be told that the server is unreachable.
        response = co_await session->send(std::move(request));
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        // The transport's own text may name hosts or details no user can act on.
        throw VantoraAPIError::network(VantoraAPIError::unreachableMessage());
    }
    if (response.status >= 200 && response.status <= 299) {
        co_return response.body;
    }
    throw mapError(response.status, response.body);
}

// The status picks the kind; the "error" string of the body matters for 401 and is kept for server
// errors. A 401 with "device_revoked" gives signedOut, with any other code or none unauthorized.
// JSON that is not an object yields no code, as toObject() is then empty.
VantoraAPIError VantoraAPIClient::mapError(int status, const QByteArray& data) {
    QString code;
    try {
        const QJsonValue value = parseJson(data);
        const QJsonValue error = value.toObject().value(QStringLiteral("error"));
        if (error.isString()) {
            code = error.toString();
        }
    } catch (const DecodingError&) {
        // A body that is not JSON carries no code.
    }
    switch (status) {
    case 401:
        if (code == QLatin1String("invalid_device") || code == QLatin1String("device_revoked")) {
            return VantoraAPIError::signedOut();
        }
        return VantoraAPIError::unauthorized();
    case 404:
        return VantoraAPIError::notFound();
    case 409:
        return VantoraAPIError::deviceConflict();
    default:
        return VantoraAPIError::server(status, code);
    }
}

QCoro::Task<AccessGrant> VantoraAPIClient::grantFrom(QString path,
                                                     std::optional<QString> bearerToken,
                                                     JSONValue body,
                                                     CancellationToken cancel) const {
    // Awaited outside the try, so errors of send() reach the caller unchanged.
    const QByteArray data = co_await send("POST", std::move(path), std::move(bearerToken),
                                          std::move(body), std::move(cancel));
    try {
        co_return AccessGrant::decode(data);
    } catch (const DecodingError&) {
        // The code is made up here, not sent by the service, and 200 stands for any 2xx answer
        // whose body is no grant.
        throw VantoraAPIError::server(200, QStringLiteral("unexpected_response"));
    }
}

// Not a coroutine itself: it returns the task of grantFrom(), which owns the moved arguments. The
// user's access token travels as the bearer token, not in the body.
QCoro::Task<AccessGrant> VantoraAPIClient::registerDevice(QString accessToken, QString deviceId,
                                                          QString name,
                                                          CancellationToken cancel) const {
    return grantFrom(
        QStringLiteral("devices"), std::move(accessToken),
        JSONValue::object({{QStringLiteral("deviceId"), deviceId}, {QStringLiteral("name"), name}}),
        std::move(cancel));
}

QCoro::Task<AccessGrant> VantoraAPIClient::token(QString deviceId, QString deviceSecret,
                                                 CancellationToken cancel) const {
    // No bearer token is sent, so a renewal works after the old grant has expired.
    return grantFrom(QStringLiteral("token"), std::nullopt,
                     JSONValue::object({{QStringLiteral("deviceId"), deviceId},
                                        {QStringLiteral("deviceSecret"), deviceSecret}}),
                     std::move(cancel));
}

VantoraAPIClient makeAPIClient() {
    VantoraAPIClient client(ServiceLocations::apiBaseURL());
    // The refusal belongs to each copy, unlike the shared session, so it has to be set before the
    // client is copied.
    client.setRefusal(ServiceLocations::apiBaseURLRefusal());
    return client;
}

} // namespace vantora
