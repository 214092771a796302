/*
 * Turns a watched app's stored fields into addresses to open or load, giving nothing when a field
 * fails its check. Stored addresses are measured and handed to LinkRules, while the estimates
 * address is put together here from checked parts.
 */
#include "ui/watch/WatchLinks.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include "platform/LinkRules.h"

namespace vantora {

namespace {

bool watchLinksFits(const QString& text) {
    // Counts bytes, not characters: 1,500 letters of two bytes each are over the limit.
    return text.toUtf8().size() <= WatchLinks::maxAddressBytes;
}

// A match anywhere in the text counts, so patterns bring their own anchors.
bool watchLinksMatches(const QString& text, const QString& pattern) {
    const QRegularExpression shape(pattern, QRegularExpression::UseUnicodePropertiesOption);
    return shape.match(text).hasMatch();
}

} // namespace

std::optional<QUrl> WatchLinks::storePage(const WatchedApp& app) {
    const QString stored = app.storeURL && watchLinksFits(*app.storeURL) ? *app.storeURL : QString();
    return LinkRules::productPage(stored, app.appId, app.storefront);
}

std::optional<QUrl> WatchLinks::estimatesPage(const WatchedApp& app) {
    // The id is joined to the path as it is, so it must be digits before that.
    if (!watchLinksMatches(app.appId, QStringLiteral("^[0-9]{1,20}$")) ||
        !watchLinksMatches(app.storefront, QStringLiteral("^[A-Za-z]{2}$"))) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("app.sensortower.com"));
    url.setPath(QStringLiteral("/overview/") + app.appId);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("country"), app.storefront.toUpper());
    url.setQuery(query);
    return url;
}

std::optional<QString> WatchLinks::artwork(const std::optional<QString>& address) {
    if (!address || !watchLinksFits(*address) ||
        !LinkRules::isWebLink(QUrl(*address, QUrl::StrictMode))) {
        return std::nullopt;
    }
    return address;
}

} // namespace vantora
