/*
 * Reads and writes JSON columns that hold one entry per storefront, isolating a damaged entry from
 * its neighbours.
 */
#include "model/StorefrontColumn.h"

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"

namespace vantora::StorefrontColumn {

QJsonObject read(const QByteArray& column) {
    if (column.isEmpty()) {
        return {};
    }
    QJsonValue parsed;
    try {
        parsed = parseJson(column);
    } catch (const DecodingError&) {
        return {};
    }
    const QJsonObject stored = parsed.toObject();
    QJsonObject map;
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        // Of two keys that differ only in case, the one met later replaces the other.
        map.insert(it.key().toLower(), it.value());
    }
    return map;
}

void forEachEntry(
    const QJsonObject& map,
    const std::function<void(const QString& storefront, const QJsonObject& value)>& decode) {
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().isObject()) {
            continue;
        }
        // Only DecodingError is held back; any other exception ends the walk and reaches the
        // caller.
        try {
            decode(it.key(), it.value().toObject());
        } catch (const DecodingError&) {
            // Only this storefront's entry is lost to the reader; the column keeps it as stored.
        }
    }
}

// Keys are written as given, so callers must lower-case them first.
QByteArray write(const QJsonObject& map) {
    return JsonWriter::write(map);
}

} // namespace vantora::StorefrontColumn
