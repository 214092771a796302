#include "model/ServiceLocations.h"

#include "platform/InfoDictionary.h"
#include "platform/UrlPolicy.h"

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

QUrl ServiceLocations::appStoreBaseURL() {
    return configuredURL(QStringLiteral("VantoraAppStoreURL"));
}

QUrl ServiceLocations::searchHintsBaseURL() {
    return configuredURL(QStringLiteral("VantoraAppStoreHintsURL"));
}

QUrl ServiceLocations::appStoreConnectBaseURL() {
    return configuredURL(QStringLiteral("VantoraAppStoreConnectURL"));
}

QUrl ServiceLocations::privacyURL() {
    static const QUrl url(QStringLiteral("https://vantora.app/privacy"));
    return url;
}

bool ServiceLocations::isAcceptableBaseURL(const QUrl& url) {
    return UrlPolicy::isAllowed(url);
}

} // namespace vantora
