#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include "account/AccessGrant.h"
#include "account/VantoraAPIError.h"
#include "model/JSONValue.h"
#include "platform/CancellationToken.h"

namespace vantora {

class HttpClient;

// The client of the program's own account service, which registers this Mac with an account
// and hands out access grants. Copies share one connection manager and behave alike; use them
// on the thread that made the first one. Nothing is retried here.
class VantoraAPIClient {
public:
    static constexpr double requestTimeoutSeconds = 20.0;

    // Makes its own connection manager when none is given.
    explicit VantoraAPIClient(QUrl baseURL, std::shared_ptr<HttpClient> session = {});

    const QUrl& baseURL() const { return m_baseURL; }
    // Why the configured address was refused, the sentence the user reads; every request then
    // fails at once with it, and nothing is sent to the built-in address or any other.
    const std::optional<QString>& refusal() const { return m_refusal; }
    void setRefusal(std::optional<QString> why) { m_refusal = std::move(why); }

    // One request to "api/v1/" + path beneath the base URL; returns the body of a 2xx answer.
    // Throws VantoraAPIError, CancelledError, or EncodingError for a body that cannot be written.
    QCoro::Task<QByteArray> send(QByteArray method, QString path,
                                 std::optional<QString> bearerToken = std::nullopt,
                                 std::optional<JSONValue> body = std::nullopt,
                                 CancellationToken cancel = {}) const;

    // Registers this Mac for the user who just signed in at the sign-in backend.
    QCoro::Task<AccessGrant> registerDevice(QString accessToken, QString deviceId, QString name,
                                            CancellationToken cancel = {}) const;
    // A fresh grant for the device secret, which is the only credential sent.
    QCoro::Task<AccessGrant> token(QString deviceId, QString deviceSecret,
                                   CancellationToken cancel = {}) const;

    // The error of a failed answer; status 0 when the answer was not an HTTP answer.
    static VantoraAPIError mapError(int status, const QByteArray& data);

    // The request address of a path under the API root, keeping the base URL's own path.
    QUrl endpoint(const QString& path) const;

private:
    QCoro::Task<AccessGrant> grantFrom(QString path, std::optional<QString> bearerToken,
                                       JSONValue body, CancellationToken cancel) const;

    QUrl m_baseURL;
    std::optional<QString> m_refusal;
    std::shared_ptr<HttpClient> m_session;
};

// The client the application uses: the configured account service, or the refusal of its
// address.
VantoraAPIClient makeAPIClient();

} // namespace vantora
