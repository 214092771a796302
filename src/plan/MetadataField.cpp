/*
 * Maps the listing fields to their raw texts, labels and limits, and maps keyed by field to and
 * from JSON. rawValue() is the one source of the raw texts: the reverse lookup, the hash and the
 * JSON member names all go through it, so they cannot drift apart.
 */
#include "plan/MetadataField.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"

namespace vantora {

QString rawValue(MetadataField field) {
    switch (field) {
    case MetadataField::name:
        return QStringLiteral("name");
    case MetadataField::subtitle:
        return QStringLiteral("subtitle");
    case MetadataField::keywords:
        return QStringLiteral("keywords");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new field lacks a case.
    return {};
}

std::optional<MetadataField> metadataFieldFromRawValue(const QString& raw) {
    // Compares exactly, so "Name" finds no field.
    for (const MetadataField field : allMetadataFields) {
        if (rawValue(field) == raw) {
            return field;
        }
    }
    return std::nullopt;
}

MetadataField decodeMetadataField(const QString& raw) {
    const auto field = metadataFieldFromRawValue(raw);
    if (!field) {
        throw DecodingError(QStringLiteral("Unknown listing field \"%1\".").arg(raw));
    }
    return *field;
}

QString label(MetadataField field) {
    switch (field) {
    case MetadataField::name:
        return QStringLiteral("Title");
    case MetadataField::subtitle:
        return QStringLiteral("Subtitle");
    case MetadataField::keywords:
        return QStringLiteral("Keyword field");
    }
    return {};
}

qsizetype characterLimit(MetadataField field) {
    // Any field other than keywords gets 30, so a new field with another limit needs its own case
    // here.
    return field == MetadataField::keywords ? 100 : 30;
}

size_t qHash(MetadataField field, size_t seed) {
    return qHashMulti(seed, rawValue(field));
}

QJsonObject fieldCountsToJson(const QMap<MetadataField, qint64>& counts) {
    QJsonObject object;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        object.insert(rawValue(it.key()), it.value());
    }
    return object;
}

QMap<MetadataField, qint64> fieldCountsFromJson(const QJsonObject& object) {
    QMap<MetadataField, qint64> counts;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // An unknown member name or a bad number throws out of the loop, so a caller never gets a
        // partly filled map.
        counts.insert(decodeMetadataField(it.key()), decodeInt(it.value(), it.key()));
    }
    return counts;
}

} // namespace vantora
