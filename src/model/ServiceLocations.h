#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace vantora {

// The value under an information-dictionary key when it is a text of at least one character.
std::optional<QString> infoPlistString(const QString& key);

// Where the outside services live. A configured base URL is used only when it is https, or
// plain http to this machine (localhost, 127.0.0.0/8, ::1, for local test servers); anything
// else falls back to the built-in address, so a stray setting can never send tokens in the
// clear or to an unexpected scheme. The client of a refused address sends nothing and says why.
class ServiceLocations {
public:
    // The account service; read afresh on every call.
    static QUrl apiBaseURL();
    // The sign-in backend; read afresh on every call.
    static QUrl authBaseURL();
    // The App Store's look-ups, searches, charts and review feeds; read afresh on every call.
    static QUrl appStoreBaseURL();
    // The App Store's search suggestions; read afresh on every call.
    static QUrl searchHintsBaseURL();
    // The App Store Connect API; read afresh on every call.
    static QUrl appStoreConnectBaseURL();
    // The privacy page; fixed.
    static QUrl privacyURL();

    // True for an absolute https URL with a host, or an http URL whose host is loopback.
    static bool isAcceptableBaseURL(const QUrl& url);

    // Why the address configured for the account service or the sign-in backend was not
    // taken, as the sentence the user reads (naming the setting, the address and the reason);
    // none when nothing is configured or it is used. Read afresh on every call.
    static std::optional<QString> apiBaseURLRefusal();
    static std::optional<QString> authBaseURLRefusal();
};

} // namespace vantora
