#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QString>

#include "plan/MetadataField.h"

namespace vantora {

// One finding of the listing rules about one field.
struct MetadataIssue {
    enum class Kind { tooLong, spaceAfterComma, emptyKeyword, repeatedWord, pluralDuplicate };

    MetadataField field = MetadataField::name;
    Kind kind = Kind::tooLong;
    // The offending text, as each rule defines it.
    QString snippet;
    // One or two sentences for the user.
    QString message;

    // "too_long", "space_after_comma", "empty_keyword", "repeated_word", "plural_duplicate".
    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const QString& raw);
    // A word said again, as itself or as its plural.
    static bool isRepeat(Kind kind) {
        return kind == Kind::repeatedWord || kind == Kind::pluralDuplicate;
    }

    QJsonObject toJson() const;
    // Every member is required; throws DecodingError, also for an unknown field or kind.
    static MetadataIssue fromJson(const QJsonObject& object);

    bool operator==(const MetadataIssue& other) const = default;
};

size_t qHash(const MetadataIssue& issue, size_t seed = 0);

} // namespace vantora
