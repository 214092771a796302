#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include "account/SupabaseSession.h"
#include "platform/CancellationToken.h"

namespace vantora {

class HttpClient;
class JSONValue;

// The program's whole knowledge of the hosted sign-in backend: it builds the requests, reads
// session answers and turns every failure into a SupabaseAuthError. A value: copies share the
// connection and nothing else, and each operation keeps its own copy while it runs. Use it on
// the thread that made it. Nothing here is retried; a limit answer only says how long to wait.
class SupabaseAuthClient {
public:
    static constexpr double settingsTimeoutSeconds = 15;
    static constexpr double requestTimeoutSeconds = 60;

    // A null connection gets a fresh one of its own.
    SupabaseAuthClient(QUrl baseURL, QString publishableKey, QUrl googleStartURL,
                       std::shared_ptr<HttpClient> http = nullptr);

    const QUrl& baseURL() const { return m_baseURL; }
    const QString& publishableKey() const { return m_publishableKey; }
    // A build given no publishable key: the backend refuses every request, so none is sent.
    bool lacksPublishableKey() const { return m_publishableKey.trimmed().isEmpty(); }
    // What the e-mail step says in that case, naming the setting that mends it.
    static QString missingKeySentence();
    // Why the address configured for sign-in was refused, the sentence the user reads; such a
    // client sends nothing, to the built-in address or any other.
    const std::optional<QString>& refusal() const { return m_refusal; }
    void setRefusal(std::optional<QString> why) { m_refusal = std::move(why); }
    // Why nothing can be sent (no key, or a refused address); none when requests may go.
    std::optional<QString> whyNothingIsSent() const;
    const QUrl& googleStartURL() const { return m_googleStartURL; }

    // The external sign-in providers the backend has turned on ("google", ...). Only a
    // transport failure is thrown (as HttpClient threw it); any other problem gives none. A
    // client that can send nothing asks nothing and gets none.
    QCoro::Task<QSet<QString>> settings(CancellationToken token = {}) const;
    // Asks the backend to e-mail a one-time code, creating the account when it is new.
    QCoro::Task<void> sendCode(QString email, CancellationToken token = {}) const;
    QCoro::Task<SupabaseSession> verifyCode(QString email, QString code,
                                            CancellationToken token = {}) const;
    // Trades the authorization code of Google sign-in, with its verifier, for a session.
    QCoro::Task<SupabaseSession> exchangeCode(QString authCode, QString verifier,
                                              CancellationToken token = {}) const;
    QCoro::Task<SupabaseSession> refresh(QString refreshToken, CancellationToken token = {}) const;

    // The page that starts Google sign-in, carrying the challenge as its only query item.
    QUrl googleURL(const QString& challenge) const;

    // POSTs the object, keys sorted, to "auth/v1/" + path (with "?" + query when given) and
    // returns the body of an answer from 200 to 299. Throws SupabaseAuthError (at once, with
    // the sentence, when the address was refused), or CancelledError when the token is
    // cancelled.
    QCoro::Task<QByteArray> request(QString path, std::optional<QString> query, JSONValue body,
                                    CancellationToken token = {}) const;

    // The URL of a path below "auth/v1/" of the backend.
    QUrl endpoint(const QString& path) const;

private:
    QUrl m_baseURL;
    QString m_publishableKey;
    QUrl m_googleStartURL;
    std::optional<QString> m_refusal;
    std::shared_ptr<HttpClient> m_http;
};

// The client the application uses: the configured sign-in backend and publishable key, and the
// account service's "auth/google" page. A refused address of either service refuses the
// sign-in at once, since a sign-in needs both.
SupabaseAuthClient makeAuthClient();

} // namespace vantora
