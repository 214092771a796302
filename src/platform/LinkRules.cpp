/*
 * Checks links and builds App Store pages by text rules alone, without asking the network.
 * isWebLink() is the base test that isAppLinkHost() and productPage() rely on, and both page
 * builders return nothing when the id fails isDigits().
 */
#include "platform/LinkRules.h"

#include <QRegularExpression>

namespace vantora::LinkRules {

namespace {

bool isDigits(const QString& text) {
    // [0-9] keeps to ASCII even with Unicode properties on, where \d would also take digits of
    // other scripts.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return digits.match(text).hasMatch();
}

bool isTwoLetters(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{2}$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return letters.match(text).hasMatch();
}

} // namespace

bool isWebLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isAppLinkHost(const QUrl& url, const QString& domain) {
    if (!isWebLink(url) || domain.isEmpty()) {
        return false;
    }
    const QString host = url.host().toLower();
    const QString wanted = domain.toLower();
    return host == wanted || host.endsWith(QLatin1Char('.') + wanted);
}

std::optional<QUrl> productPage(const QString& storedLink, const QString& appId,
                                const QString& storefront) {
    // Trimmed first, as spaces around the link would make it fail the strict parse.
    const QUrl stored(storedLink.trimmed(), QUrl::StrictMode);
    if (!storedLink.isEmpty() && isWebLink(stored)) {
        return stored;
    }
    if (!isDigits(appId) || !isTwoLetters(storefront)) {
        return std::nullopt;
    }
    // Storefront "US" and id "123" give a path of /us/app/id123.
    return QUrl(QStringLiteral("https://apps.apple.com/") + storefront.toLower() +
                QStringLiteral("/app/id") + appId);
}

std::optional<QUrl> connectPage(const QString& appId) {
    if (!isDigits(appId)) {
        return std::nullopt;
    }
    return QUrl(QStringLiteral("https://appstoreconnect.apple.com/apps/") + appId +
                QStringLiteral("/distribution"));
}

} // namespace vantora::LinkRules
