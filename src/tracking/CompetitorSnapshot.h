#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QString>

#include "tracking/AppStanding.h"

namespace vantora {

// One app's public ratings, genre and chart positions in one storefront on one day.
struct CompetitorSnapshot : AppStanding {
    // Day string of the check that took it.
    QString date;
    // Storefront code in lower case.
    QString storefront;
    // The App Store id of the app it describes.
    QString appId;

    // Absent fields are left out; null reads as absent; date, storefront and appId are
    // required. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static CompetitorSnapshot fromJson(const QJsonObject& object);

    bool operator==(const CompetitorSnapshot& other) const = default;
};

size_t qHash(const CompetitorSnapshot& snapshot, size_t seed = 0);

} // namespace vantora
