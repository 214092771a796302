#include "tracking/WatchedApp.h"

#include <cmath>

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "tracking/OptionalFields.h"

namespace vantora {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since 1970, the origin of the stored dates.
constexpr qint64 kReferenceMSecs = 978307200000LL;
// About 300,000 years either way; beyond that a stored date is nonsense.
constexpr double kLargestSeconds = 1e13;

double secondsSinceReference(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch() - kReferenceMSecs) / 1000.0;
}

QDateTime dateFromReferenceSeconds(double seconds, const QString& key) {
    if (!std::isfinite(seconds) || std::abs(seconds) > kLargestSeconds) {
        throw DecodingError(QStringLiteral("\"%1\" is not a date").arg(key));
    }
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)) + kReferenceMSecs,
                                          Qt::UTC);
}

} // namespace

QString WatchedApp::id() const {
    return appId + u'|' + storefront.toLower();
}

std::optional<QUrl> WatchedApp::storeLink() const {
    const QString text = storeURL ? *storeURL
                                  : QStringLiteral("https://apps.apple.com/") + storefront +
                                        QStringLiteral("/app/id") + appId;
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

size_t qHash(const WatchedApp& app, size_t seed) {
    seed = qHashMulti(seed, app.appId, app.storefront, app.name, app.addedAt);
    seed = ValueHashing::combine(seed, app.seller);
    seed = ValueHashing::combine(seed, app.artworkURL);
    seed = ValueHashing::combine(seed, app.storeURL);
    return ValueHashing::combine(seed, app.ownAppId);
}

} // namespace vantora
