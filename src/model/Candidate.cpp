/*
 * Converts a candidate to and from its JSON object and hashes it for use as a key. Both directions
 * use the same key names, so a change to one must be made in the other.
 */
#include "model/Candidate.h"

#include <QHashFunctions>
#include <QJsonArray>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject Candidate::toJson() const {
    QJsonObject object{
        {QStringLiteral("text"), text},
        {QStringLiteral("country"), country},
        {QStringLiteral("source"), source},
        {QStringLiteral("origins"), QJsonArray::fromStringList(origins)},
    };
    // An absent value leaves its key out, which keeps it distinct from a stored 0.
    if (popularity) {
        object.insert(QStringLiteral("popularity"), *popularity);
    }
    if (difficulty) {
        object.insert(QStringLiteral("difficulty"), *difficulty);
    }
    if (rank) {
        object.insert(QStringLiteral("rank"), *rank);
    }
    return object;
}

Candidate Candidate::fromJson(const QJsonObject& object) {
    // The values are positional and follow the field order in the header; swapping popularity and
    // difficulty would still compile.
    return Candidate{
        requireString(object, QStringLiteral("text")),
        requireString(object, QStringLiteral("country")),
        optionalDouble(object, QStringLiteral("popularity")),
        optionalDouble(object, QStringLiteral("difficulty")),
        optionalInt(object, QStringLiteral("rank")),
        requireString(object, QStringLiteral("source")),
        requireStringList(object, QStringLiteral("origins")),
    };
}

size_t qHash(const Candidate& candidate, size_t seed) {
    // Each step feeds its result into the next as the seed, covering the seven fields that
    // equality compares.
    seed = qHashMulti(seed, candidate.text, candidate.country);
    seed = ValueHashing::combine(seed, candidate.popularity);
    seed = ValueHashing::combine(seed, candidate.difficulty);
    seed = ValueHashing::combine(seed, candidate.rank);
    return qHashMulti(seed, candidate.source, candidate.origins);
}

} // namespace vantora
