#pragma once

#include <cstddef>

#include <QJsonObject>
#include <QList>
#include <QMap>

#include "plan/MetadataField.h"
#include "plan/MetadataIssue.h"

namespace vantora {

// The findings of the listing rules over some fields, with the length of each field checked.
// No issues means the fields pass.
struct MetadataValidation {
    QList<MetadataIssue> issues;
    // User-perceived characters of every field that was checked; unchecked fields have no entry.
    QMap<MetadataField, qint64> counts;

    QJsonObject toJson() const;
    // "issues" and "counts" are required; throws DecodingError.
    static MetadataValidation fromJson(const QJsonObject& object);

    bool operator==(const MetadataValidation& other) const = default;
};

size_t qHash(const MetadataValidation& validation, size_t seed = 0);

} // namespace vantora
