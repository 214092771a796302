#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QString>

namespace vantora {

// One app's public ratings, genre and chart positions in one storefront on one day.
struct CompetitorSnapshot {
    // Day string of the check that took it.
    QString date;
    // Storefront code in lower case.
    QString storefront;
    // The App Store id of the app it describes.
    QString appId;
    std::optional<qint64> ratingCount;
    std::optional<double> rating;
    std::optional<qint64> genreId;
    std::optional<QString> genre;
    // 1-based positions in the top-grossing and top-free charts of the app's genre (of all
    // genres without a genre id) and in the top-grossing chart of all genres.
    std::optional<qint64> grossingRank;
    std::optional<qint64> freeRank;
    std::optional<qint64> overallGrossingRank;

    // Absent fields are left out; null reads as absent; date, storefront and appId are
    // required. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static CompetitorSnapshot fromJson(const QJsonObject& object);

    bool operator==(const CompetitorSnapshot& other) const = default;
};

size_t qHash(const CompetitorSnapshot& snapshot, size_t seed = 0);

} // namespace vantora
