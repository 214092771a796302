#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "plan/MetadataField.h"

namespace vantora {

// What a write would do to one field of one locale.
struct FieldDiff {
    MetadataField field = MetadataField::name;
    // The value on the App Store now, when known.
    std::optional<QString> live;
    // The value in App Store Connect a write would replace, when known.
    std::optional<QString> editable;
    // The proposed value.
    QString newValue;

    // A write changes the field: the proposed text differs from the editable one (an unknown
    // editable value counting as empty); canonically equivalent texts are the same.
    bool isChange() const;

    // Keys "field", "live", "editable" and "new"; absent values are left out.
    QJsonObject toJson() const;
    // "field" and "new" are required; throws DecodingError.
    static FieldDiff fromJson(const QJsonObject& object);

    bool operator==(const FieldDiff& other) const = default;
};

size_t qHash(const FieldDiff& diff, size_t seed = 0);

} // namespace vantora
