#pragma once

#include <optional>

#include <QJsonValue>
#include <QList>
#include <QString>

namespace vantora {

// The JSON:API error document of a failed App Store Connect request.
struct ASCErrorDocument {
    struct Item {
        // The HTTP status as the service writes it, a JSON string.
        std::optional<QString> status;
        std::optional<QString> code;
        std::optional<QString> title;
        std::optional<QString> detail;
    };

    // Requires "errors" as a list of items; throws DecodingError.
    static ASCErrorDocument fromJson(const QJsonValue& value);

    QList<Item> errors;
};

} // namespace vantora
