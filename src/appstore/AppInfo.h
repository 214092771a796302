#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "appstore/AppStoreRecords.h"

namespace vantora {

// The public facts that a row shows of one app: name, seller, artwork, rating, price, genre,
// version, last update and store link.
struct AppInfo {
    // Decimal text of the app's trackId.
    QString id;
    QString name;
    // The seller, else the artist, else empty.
    QString seller;
    std::optional<QString> artworkURL;
    std::optional<double> rating;
    qint64 ratingCount = 0;
    std::optional<QString> price;
    // The primary genre, else the first listed genre, else empty.
    QString genre;
    std::optional<QString> version;
    // The current version's release moment, when it was an internet date and time.
    std::optional<QDateTime> updatedAt;
    std::optional<QString> storeURL;

    static AppInfo fromApp(const ITunesApp& app);

    bool operator==(const AppInfo& other) const = default;
};

// Over every field, consistent with equality.
size_t qHash(const AppInfo& info, size_t seed = 0);

// A moment written as an internet date and time ("2024-03-05T08:00:00Z" or with a numeric
// offset, whole seconds); none for any other text.
std::optional<QDateTime> parseInternetDateTime(const QString& text);

} // namespace vantora
