#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "plan/MetadataValidation.h"
#include "connect/FieldDiff.h"

namespace vantora {

// One locale of a publish preview: what a write would change there and what stands in its way.
// Identified by its locale.
struct LocalePreview {
    // App Store Connect locale code, such as "en-US".
    QString locale;
    // The version being prepared exists and has a localization for this locale.
    bool hasLocalization = false;
    // One per field the proposal sets, in field order.
    QList<FieldDiff> fields;
    // The listing rules' findings for the proposed fields.
    MetadataValidation validation;
    // Sentences saying why this locale cannot be written; empty when nothing blocks it.
    QStringList blockers;

    // The fields a write would actually change, in the order of `fields`.
    QList<FieldDiff> changes() const;

    QJsonObject toJson() const;
    // Every key is required; throws DecodingError.
    static LocalePreview fromJson(const QJsonObject& object);

    bool operator==(const LocalePreview& other) const = default;
};

size_t qHash(const LocalePreview& preview, size_t seed = 0);

} // namespace vantora
