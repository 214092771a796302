#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>

namespace vantora {

// One JSON:API resource object of App Store Connect, with the attribute record of its kind
// (one of ASCAttributes); relationships and other members are not read.
template<typename Attributes>
struct ASCResource {
    // Requires "id" and "type" as texts; absent or null attributes read as absent. Throws
    // DecodingError. Defined for each record of ASCAttributes.
    static ASCResource fromJson(const QJsonValue& value);

    QString id;
    QString type;
    std::optional<Attributes> attributes;
};

} // namespace vantora
