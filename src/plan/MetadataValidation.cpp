/*
 * Converts a validation result to and from JSON and hashes it, leaving each finding to
 * MetadataIssue and the counts to the field-count helpers.
 */
#include "plan/MetadataValidation.h"

#include <QHashFunctions>
#include <QJsonArray>

#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject MetadataValidation::toJson() const {
    QJsonArray issueArray;
    for (const MetadataIssue& issue : issues) {
        issueArray.append(issue.toJson());
    }
    return QJsonObject{
        {QStringLiteral("issues"), issueArray},
        {QStringLiteral("counts"), fieldCountsToJson(counts)},
    };
}

MetadataValidation MetadataValidation::fromJson(const QJsonObject& object) {
    MetadataValidation validation;
    // The first element that fails to decode throws, so no result with some findings missing is
    // returned.
    for (const QJsonValue& element : requireArray(object, QStringLiteral("issues"))) {
        validation.issues.append(
            MetadataIssue::fromJson(decodeObject(element, QStringLiteral("an issue"))));
    }
    validation.counts = fieldCountsFromJson(requireObject(object, QStringLiteral("counts")));
    return validation;
}

size_t qHash(const MetadataValidation& validation, size_t seed) {
    // The number of issues goes in first, then each issue with the running seed, so the hash
    // depends on their order just as operator== does.
    seed = qHashMulti(seed, validation.issues.size());
    for (const MetadataIssue& issue : validation.issues) {
        seed = qHash(issue, seed);
    }
    // QMap iterates in key order, so equal counts hash alike however they were inserted.
    for (auto it = validation.counts.cbegin(); it != validation.counts.cend(); ++it) {
        seed = qHashMulti(seed, it.key(), it.value());
    }
    return seed;
}

} // namespace vantora
