#pragma once

#include <cstddef>

#include <QJsonObject>

namespace vantora {

// Weights of the three classifier answers in the composite score.
struct Weights {
    double intent = 0;
    double serpFit = 0;
    double realism = 0;

    // Keys "intent", "serpFit" and "realism", all required.
    QJsonObject toJson() const;
    static Weights fromJson(const QJsonObject& object);

    bool operator==(const Weights& other) const = default;
};

size_t qHash(const Weights& weights, size_t seed = 0);

} // namespace vantora
