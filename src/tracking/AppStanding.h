#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QString>

namespace vantora {

// An app's public ratings, genre and chart positions in one storefront on one day: what a
// competitor's snapshot and a watched app's snapshot both record, under the same keys.
struct AppStanding {
    std::optional<qint64> ratingCount;
    std::optional<double> rating;
    std::optional<qint64> genreId;
    std::optional<QString> genre;
    // 1-based positions in the top-grossing and top-free charts of the app's genre (of all
    // genres without a genre id) and in the top-grossing chart of all genres.
    std::optional<qint64> grossingRank;
    std::optional<qint64> freeRank;
    std::optional<qint64> overallGrossingRank;

    // Writes the present figures into the object and leaves the absent ones out.
    void writeTo(QJsonObject& object) const;
    // Each figure reads back as optional, null as absent. Throws DecodingError for a figure of
    // the wrong type.
    static AppStanding fromJson(const QJsonObject& object);

    bool operator==(const AppStanding& other) const = default;
};

size_t qHash(const AppStanding& standing, size_t seed = 0);

} // namespace vantora
