/*
 * Converts findings to and from JSON and hashes them. Kinds travel as fixed texts rather than
 * enumerator numbers, so reordering the enum leaves stored JSON readable. Decoding looks the text
 * up through the same rawValue() that encoding uses.
 */
#include "plan/MetadataIssue.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"

namespace vantora {

namespace {

// The reverse lookup searches only this table: a kind with a case in rawValue() but no entry here
// could be written to JSON and not read back.
constexpr MetadataIssue::Kind allKinds[] = {
    MetadataIssue::Kind::tooLong,         MetadataIssue::Kind::spaceAfterComma,
    MetadataIssue::Kind::emptyKeyword,    MetadataIssue::Kind::repeatedWord,
    MetadataIssue::Kind::pluralDuplicate,
};

} // namespace

QString MetadataIssue::rawValue(Kind kind) {
    switch (kind) {
    case Kind::tooLong:
        return QStringLiteral("too_long");
    case Kind::spaceAfterComma:
        return QStringLiteral("space_after_comma");
    case Kind::emptyKeyword:
        return QStringLiteral("empty_keyword");
    case Kind::repeatedWord:
        return QStringLiteral("repeated_word");
    case Kind::pluralDuplicate:
        return QStringLiteral("plural_duplicate");
    }
    return {};
}

std::optional<MetadataIssue::Kind> MetadataIssue::kindFromRawValue(const QString& raw) {
    for (const Kind kind : allKinds) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

// The field's text needs the vantora:: prefix, because inside the struct the static rawValue(Kind)
// hides the function of the same name for fields.
QJsonObject MetadataIssue::toJson() const {
    return QJsonObject{
        {QStringLiteral("field"), vantora::rawValue(field)},
        {QStringLiteral("kind"), rawValue(kind)},
        {QStringLiteral("snippet"), snippet},
        {QStringLiteral("message"), message},
    };
}

MetadataIssue MetadataIssue::fromJson(const QJsonObject& object) {
    // The field is decoded before the kind, so an object with both unknown reports the field.
    const MetadataField decodedField =
        decodeMetadataField(requireString(object, QStringLiteral("field")));
    const QString kindText = requireString(object, QStringLiteral("kind"));
    const auto decodedKind = kindFromRawValue(kindText);
    if (!decodedKind) {
        throw DecodingError(QStringLiteral("Unknown finding kind \"%1\".").arg(kindText));
    }
    return MetadataIssue{
        decodedField,
        *decodedKind,
        requireString(object, QStringLiteral("snippet")),
        requireString(object, QStringLiteral("message")),
    };
}

// Covers the same four members that operator== compares, so equal findings hash alike.
size_t qHash(const MetadataIssue& issue, size_t seed) {
    return qHashMulti(seed, issue.field, MetadataIssue::rawValue(issue.kind), issue.snippet,
                      issue.message);
}

} // namespace vantora
