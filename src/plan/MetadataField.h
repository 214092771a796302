#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace vantora {

// The three listing fields that App Store search indexes, in their sort order.
enum class MetadataField { name, subtitle, keywords };

inline constexpr std::array<MetadataField, 3> allMetadataFields = {
    MetadataField::name, MetadataField::subtitle, MetadataField::keywords};

// "name", "subtitle" or "keywords"; also the field's JSON form.
QString rawValue(MetadataField field);
std::optional<MetadataField> metadataFieldFromRawValue(const QString& raw);
// The same, throwing DecodingError for a text that names no field.
MetadataField decodeMetadataField(const QString& raw);
// The field as messages name it: "Title", "Subtitle", "Keyword field".
QString label(MetadataField field);
// The most user-perceived characters the App Store takes: 30, 30 and 100.
qsizetype characterLimit(MetadataField field);

size_t qHash(MetadataField field, size_t seed = 0);

// A map keyed by field as a JSON object whose member names are the raw values.
QJsonObject fieldCountsToJson(const QMap<MetadataField, qint64>& counts);
// Throws DecodingError for a member that names no field or holds no whole number.
QMap<MetadataField, qint64> fieldCountsFromJson(const QJsonObject& object);

} // namespace vantora
