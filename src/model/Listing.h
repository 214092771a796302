#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vantora {

// An app's public store listing as a keyword analysis reads it.
struct Listing {
    // App Store id of the app, in decimal digits.
    QString appId;
    // Code of the storefront the listing was read for.
    QString country;
    QString name;
    QString subtitle;
    // Genre names in the store's order.
    QStringList genres;
    QString description;
    // The tracked app's one-line statement of what it does.
    QString oneLiner;
    QString seller;
    // Address of the icon image; absent when the store gave none.
    std::optional<QString> artworkURL;

    // Keys are the field names; "artworkURL" is left out when absent.
    QJsonObject toJson() const;
    // Every key but "artworkURL" is required; throws DecodingError naming the key at fault.
    static Listing fromJson(const QJsonObject& object);

    bool operator==(const Listing& other) const = default;
};

size_t qHash(const Listing& listing, size_t seed = 0);

} // namespace vantora
