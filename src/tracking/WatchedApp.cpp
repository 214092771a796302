/*
 * Gives a watched app its key, its store link, its JSON form and its hash. The id() and hasId()
 * methods must agree on the key's form, and toJson() and fromJson() on the field names, or stored
 * lists would no longer be found or read.
 */
#include "tracking/WatchedApp.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/ReferenceDate.h"
#include "platform/OptionalJsonFields.h"

namespace vantora {

using ReferenceDate::dateFromReferenceSeconds;
using ReferenceDate::secondsSinceReference;

QString WatchedApp::id() const {
    return appId + u'|' + storefront.toLower();
}

bool WatchedApp::hasId(QStringView key) const {
    // A storefront already in lower case, as stored, is shared rather than copied.
    const QString lower = storefront.toLower();
    // The size is compared first, which keeps the index and the slice below in range. For "123" in
    // "de" the split is 3 and the key must have 6 characters: "123", "|" at index 3, then "de".
    const qsizetype split = appId.size();
    return key.size() == split + 1 + lower.size() && key.startsWith(appId) && key[split] == u'|' &&
           key.sliced(split + 1) == lower;
}

std::optional<QUrl> WatchedApp::storeLink() const {
    const QString text = storeURL ? *storeURL
                                  : QStringLiteral("https://apps.apple.com/") + storefront +
                                        QStringLiteral("/app/id") + appId;
    // Strict mode refuses malformed text instead of repairing it. A storeURL that does not parse
    // gives no link; the built address is not tried in its place.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) {
        return std::nullopt;
    }
    return url;
}

QJsonObject WatchedApp::toJson() const {
    QJsonObject object{
        {QStringLiteral("appId"), appId},
        {QStringLiteral("storefront"), storefront},
        {QStringLiteral("name"), name},
        {QStringLiteral("addedAt"), secondsSinceReference(addedAt)},
    };
    insertPresent(object, QStringLiteral("seller"), seller);
    insertPresent(object, QStringLiteral("artworkURL"), artworkURL);
    insertPresent(object, QStringLiteral("storeURL"), storeURL);
    insertPresent(object, QStringLiteral("ownAppId"), ownAppId);
    return object;
}

WatchedApp WatchedApp::fromJson(const QJsonObject& object) {
    const QString addedAtKey = QStringLiteral("addedAt");
    // The values are matched to the fields by position, so their order must follow the
    // declarations in WatchedApp.
    return WatchedApp{
        requireString(object, QStringLiteral("appId")),
        requireString(object, QStringLiteral("storefront")),
        requireString(object, QStringLiteral("name")),
        optionalString(object, QStringLiteral("seller")),
        optionalString(object, QStringLiteral("artworkURL")),
        optionalString(object, QStringLiteral("storeURL")),
        dateFromReferenceSeconds(requireDouble(object, addedAtKey), addedAtKey),
        optionalString(object, QStringLiteral("ownAppId")),
    };
}

// Covers the fields that operator== compares, so equal apps hash alike.
size_t qHash(const WatchedApp& app, size_t seed) {
    seed = qHashMulti(seed, app.appId, app.storefront, app.name, app.addedAt);
    seed = ValueHashing::combine(seed, app.seller);
    seed = ValueHashing::combine(seed, app.artworkURL);
    seed = ValueHashing::combine(seed, app.storeURL);
    return ValueHashing::combine(seed, app.ownAppId);
}

} // namespace vantora
