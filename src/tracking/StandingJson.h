#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/JsonDecode.h"
#include "platform/OptionalJsonFields.h"

namespace vantora {

// The public ratings, genre and chart positions that a competitor's snapshot and a watched
// app's snapshot both record, under the same keys: a present figure is written, an absent one
// left out, and each reads back as optional (null as absent). Either snapshot type serves, as
// both name the fields alike.
struct StandingJson {
    template<typename Snapshot>
    static void write(QJsonObject& object, const Snapshot& snapshot) {
        insertPresent(object, QStringLiteral("rating"), snapshot.rating);
        insertPresent(object, QStringLiteral("ratingCount"), snapshot.ratingCount);
        insertPresent(object, QStringLiteral("genreId"), snapshot.genreId);
        insertPresent(object, QStringLiteral("genre"), snapshot.genre);
        insertPresent(object, QStringLiteral("grossingRank"), snapshot.grossingRank);
        insertPresent(object, QStringLiteral("freeRank"), snapshot.freeRank);
        insertPresent(object, QStringLiteral("overallGrossingRank"), snapshot.overallGrossingRank);
    }

    // Throws DecodingError for a figure of the wrong type.
    template<typename Snapshot>
    static void read(const QJsonObject& object, Snapshot& snapshot) {
        snapshot.rating = optionalDouble(object, QStringLiteral("rating"));
        snapshot.ratingCount = optionalInt(object, QStringLiteral("ratingCount"));
        snapshot.genreId = optionalInt(object, QStringLiteral("genreId"));
        snapshot.genre = optionalString(object, QStringLiteral("genre"));
        snapshot.grossingRank = optionalInt(object, QStringLiteral("grossingRank"));
        snapshot.freeRank = optionalInt(object, QStringLiteral("freeRank"));
        snapshot.overallGrossingRank = optionalInt(object, QStringLiteral("overallGrossingRank"));
    }
};

} // namespace vantora
