#pragma once

#include <optional>

#include <QByteArray>
#include <QMap>
#include <QString>

#include "account/ZandroAnswer.h"

namespace vantora {

// The classifier's whole answer to one question set.
struct NolvexResponse {
    // The tokens one call used.
    struct Usage {
        std::optional<qint64> inputTokens;
        std::optional<qint64> outputTokens;

        bool operator==(const Usage& other) const = default;
    };

    std::optional<QString> model;
    // Question id to its answer.
    QMap<QString, ZandroAnswer> answers;
    std::optional<Usage> usage;

    // The body of a successful reply: an object with an "answers" object, "model" and "usage"
    // optional. Unknown members are ignored; a member of the wrong type fails the whole body
    // with DecodingError.
    static NolvexResponse decode(const QByteArray& json);

    // The answer to one question, or null when the classifier gave none.
    const ZandroAnswer* answer(const QString& id) const;

    bool operator==(const NolvexResponse& other) const = default;
};

} // namespace vantora
