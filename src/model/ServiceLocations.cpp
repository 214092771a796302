/*
 * Picks the base address of each outside service from the configuration, falling back to the
 * built-in value when the configured one is missing or not acceptable. refusalOf reads the same
 * settings to explain a refusal, so the address and the explanation are worked out separately, on
 * each call.
 */
#include "model/ServiceLocations.h"

#include "platform/InfoDictionary.h"
#include "platform/UrlPolicy.h"

namespace vantora {

namespace {

QUrl configuredURL(const QString& key) {
    if (const auto text = infoPlistString(key)) {
        // Strict mode makes a malformed text an invalid URL instead of having Qt repair it into an
        // address nobody wrote.
        const QUrl url(*text, QUrl::StrictMode);
        if (ServiceLocations::isAcceptableBaseURL(url)) {
            return url;
        }
    }
    // A key without a built-in value ends as an empty QUrl.
    const auto builtIn = InfoDictionary::builtInValue(key);
    return QUrl(builtIn ? builtIn->toString() : QString());
}

std::optional<QString> refusalOf(const QString& key) {
    const auto text = infoPlistString(key);
    if (!text) {
        return std::nullopt;
    }
    const auto reason = UrlPolicy::refusal(QUrl(*text, QUrl::StrictMode));
    if (!reason) {
        return std::nullopt;
    }
    // The three values go in with one arg call, so a "%3A" inside the address is not taken for the
    // third placeholder.
    return QStringLiteral("The address in %1, “%2”, was refused: %3. Set an https address "
                          "and open Vantora again.")
        .arg(key, *text, *reason);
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

// The key must stay the one apiBaseURL reads, or the sentence would speak of another setting.
std::optional<QString> ServiceLocations::apiBaseURLRefusal() {
    return refusalOf(QStringLiteral("VantoraAPIBaseURL"));
}

std::optional<QString> ServiceLocations::authBaseURLRefusal() {
    return refusalOf(QStringLiteral("VantoraSupabaseURL"));
}

bool ServiceLocations::isAcceptableBaseURL(const QUrl& url) {
    return UrlPolicy::isAllowed(url);
}

} // namespace vantora
