#include "model/ServiceLocations.h"

#include <QHostAddress>

#include "platform/InfoDictionary.h"

namespace vantora {

namespace {

QUrl configuredURL(const QString& key) {
    if (const auto text = infoPlistString(key)) {
        const QUrl url(*text, QUrl::StrictMode);
        if (ServiceLocations::isAcceptableBaseURL(url)) {
            return url;
        }
    }
    const auto builtIn = InfoDictionary::builtInValue(key);
    return QUrl(builtIn ? builtIn->toString() : QString());
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<QString> infoPlistString(const QString& key) {
    return InfoDictionary::string(key);
}

QUrl ServiceLocations::apiBaseURL() {
    return configuredURL(QStringLiteral("VantoraAPIBaseURL"));
}

QUrl ServiceLocations::authBaseURL() {
    return configuredURL(QStringLiteral("VantoraSupabaseURL"));
}

QUrl ServiceLocations::privacyURL() {
    static const QUrl url(QStringLiteral("https://vantora.app/privacy"));
    return url;
}

bool ServiceLocations::isAcceptableBaseURL(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

} // namespace vantora
