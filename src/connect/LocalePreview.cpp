/*
 * Filters a locale's field diffs down to real changes and converts the preview to JSON and back.
 * Both directions hand the nested diffs and the validation to their own types, so a change to
 * either format is made there.
 */
#include "connect/LocalePreview.h"

#include <QJsonArray>

#include "platform/JsonDecode.h"

namespace vantora {

// Returns copies and leaves `fields` whole: with three fields of which one already matches the
// editable text, the result holds the other two.
QList<FieldDiff> LocalePreview::changes() const {
    QList<FieldDiff> changed;
    for (const FieldDiff& diff : fields) {
        if (diff.isChange()) {
            changed.append(diff);
        }
    }
    return changed;
}

// Unchanged fields are written too, and empty lists appear as empty arrays, because reading back
// requires every key.
QJsonObject LocalePreview::toJson() const {
    QJsonArray fieldArray;
    for (const FieldDiff& diff : fields) {
        fieldArray.append(diff.toJson());
    }
    return QJsonObject{
        {QStringLiteral("locale"), locale},
        {QStringLiteral("hasLocalization"), hasLocalization},
        {QStringLiteral("fields"), fieldArray},
        {QStringLiteral("validation"), validation.toJson()},
        {QStringLiteral("blockers"), QJsonArray::fromStringList(blockers)},
    };
}

LocalePreview LocalePreview::fromJson(const QJsonObject& object) {
    LocalePreview preview;
    preview.locale = requireString(object, QStringLiteral("locale"));
    preview.hasLocalization = requireBool(object, QStringLiteral("hasLocalization"));
    // One malformed element fails the whole preview; nothing is skipped, so a shortened list
    // cannot pass for a complete one.
    for (const QJsonValue& element : requireArray(object, QStringLiteral("fields"))) {
        preview.fields.append(
            FieldDiff::fromJson(decodeObject(element, QStringLiteral("a field"))));
    }
    preview.validation =
        MetadataValidation::fromJson(requireObject(object, QStringLiteral("validation")));
    preview.blockers = requireStringList(object, QStringLiteral("blockers"));
    return preview;
}

// Covers the same five members as the defaulted operator==, including the order of fields and
// blockers.
size_t qHash(const LocalePreview& preview, size_t seed) {
    return qHashMulti(seed, preview.locale, preview.hasLocalization, preview.fields,
                      preview.validation, preview.blockers);
}

} // namespace vantora
