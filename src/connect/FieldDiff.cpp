/*
 * Decides whether a proposed text differs from the editable one, and carries the diff to and from
 * JSON, where a missing key stands for an unknown value.
 */
#include "connect/FieldDiff.h"

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/TextForms.h"

namespace vantora {

// An empty proposal against an unknown editable value is no change; neither is "é" as one code
// point against "e" plus a combining accent.
bool FieldDiff::isChange() const {
    return TextForms::nfc(newValue) != TextForms::nfc(editable.value_or(QString()));
}

QJsonObject FieldDiff::toJson() const {
    QJsonObject object{
        {QStringLiteral("field"), rawValue(field)},
        {QStringLiteral("new"), newValue},
    };
    if (live) {
        object.insert(QStringLiteral("live"), *live);
    }
    if (editable) {
        object.insert(QStringLiteral("editable"), *editable);
    }
    return object;
}

FieldDiff FieldDiff::fromJson(const QJsonObject& object) {
    return FieldDiff{
        decodeMetadataField(requireString(object, QStringLiteral("field"))),
        optionalString(object, QStringLiteral("live")),
        optionalString(object, QStringLiteral("editable")),
        requireString(object, QStringLiteral("new")),
    };
}

// Hashes the exact texts, as the defaulted operator== compares them, without normalising.
size_t qHash(const FieldDiff& diff, size_t seed) {
    seed = qHashMulti(seed, diff.field, diff.newValue);
    seed = ValueHashing::combine(seed, diff.live);
    return ValueHashing::combine(seed, diff.editable);
}

} // namespace vantora
