#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QString>

namespace vantora {

// Where an app stood in one search's results on one day.
struct RankPoint {
    // Day string of the day the check started.
    QString date;
    // Storefront code in lower case.
    QString storefront;
    // The search in lower case, not trimmed.
    QString search;
    // 1-based position among the results; absent when the app was not among them.
    std::optional<qint64> rank;

    // "rank" is written only when present and reads as absent when missing or null; the other
    // keys are required; throws DecodingError.
    QJsonObject toJson() const;
    static RankPoint fromJson(const QJsonObject& object);

    bool operator==(const RankPoint& other) const = default;
};

size_t qHash(const RankPoint& point, size_t seed = 0);

} // namespace vantora
