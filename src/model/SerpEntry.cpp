/*
 * Turns search results into JSON and back, one entry or a whole list at a time, and hashes them
 * for use as keys.
 */
#include "model/SerpEntry.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject SerpEntry::toJson() const {
    return QJsonObject{
        {QStringLiteral("appId"), appId},
        {QStringLiteral("name"), name},
        {QStringLiteral("genre"), genre},
        {QStringLiteral("ratingCount"), ratingCount},
    };
}

// Values are matched to fields by position, so this order must follow the declaration; three
// neighbours are texts and could be swapped unnoticed.
SerpEntry SerpEntry::fromJson(const QJsonObject& object) {
    return SerpEntry{
        requireString(object, QStringLiteral("appId")),
        requireString(object, QStringLiteral("name")),
        requireString(object, QStringLiteral("genre")),
        requireInt(object, QStringLiteral("ratingCount")),
    };
}

QJsonArray SerpEntry::listToJson(const QList<SerpEntry>& entries) {
    QJsonArray array;
    for (const SerpEntry& entry : entries) {
        array.append(entry.toJson());
    }
    return array;
}

QList<SerpEntry> SerpEntry::listFromJson(const QJsonArray& array) {
    QList<SerpEntry> entries;
    entries.reserve(array.size());
    for (const QJsonValue& element : array) {
        entries.append(fromJson(decodeObject(element, QStringLiteral("a top result"))));
    }
    return entries;
}

// Covers the same four fields as the defaulted ==, so equal entries get equal hashes.
size_t qHash(const SerpEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.appId, entry.name, entry.genre, entry.ratingCount);
}

} // namespace vantora
