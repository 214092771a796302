#pragma once

#include <cstddef>
#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace vantora {

// An App Store app on the watch list, followed in one storefront.
struct WatchedApp {
    // The App Store id, decimal digits.
    QString appId;
    // Storefront code in lower case.
    QString storefront;
    QString name;
    std::optional<QString> seller;
    std::optional<QString> artworkURL;
    std::optional<QString> storeURL;
    QDateTime addedAt;
    // The user's tracked app it was added against as a competitor, when it was.
    std::optional<QString> ownAppId;

    // The watched-app key: appId, "|", storefront in lower case.
    QString id() const;
    // Whether the key is id(), told without making it.
    bool hasId(QStringView key) const;
    // storeURL when present, else the app's page on the App Store web site; absent when the
    // text does not parse as an address.
    std::optional<QUrl> storeLink() const;

    // Absent fields are left out; addedAt is seconds since 2001-01-01 00:00:00 UTC. fromJson
    // throws DecodingError for a missing required key or a value of the wrong type.
    QJsonObject toJson() const;
    static WatchedApp fromJson(const QJsonObject& object);

    bool operator==(const WatchedApp& other) const = default;
};

size_t qHash(const WatchedApp& app, size_t seed = 0);

} // namespace vantora
