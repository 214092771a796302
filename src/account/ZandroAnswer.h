#pragma once

#include <optional>

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace vantora {

// The classifier's answer to one question; the member named after the question's type carries
// it, and every member may be missing.
struct ZandroAnswer {
    std::optional<QString> type;
    // Yes/no questions: how far the statement holds, 0 (false) to 1 (true).
    std::optional<double> noul;
    // Choice questions: the key of the chosen option.
    std::optional<QString> choice;
    // Score questions: the level on the question's scale, 0 for the first level.
    std::optional<double> score;
    // The distribution over options or levels, keyed as the classifier sends it.
    std::optional<QMap<QString, double>> probabilities;
    std::optional<double> confidence;

    // Absent or null members read as absent, others are ignored; a member of the wrong type
    // throws DecodingError.
    static ZandroAnswer fromJson(const QJsonObject& object);

    bool operator==(const ZandroAnswer& other) const = default;
};

} // namespace vantora
