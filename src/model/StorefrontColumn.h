#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace vantora {

// The per-storefront JSON columns of the stored models: one object keyed by lower-case
// storefront code. Entries are read one by one, so that one damaged entry costs only itself.
namespace StorefrontColumn {

// The column's object with its keys lower-cased; empty when the column is empty, not JSON, or
// not an object.
QJsonObject read(const QByteArray& column);

// Calls decode for every entry whose value is an object; an entry that is not an object, or
// for which decode throws DecodingError, is skipped.
void forEachEntry(
    const QJsonObject& map,
    const std::function<void(const QString& storefront, const QJsonObject& value)>& decode);

// Every entry that reads as a Value (through Value::fromJson), keyed by lower-case code.
template<typename Value>
QMap<QString, Value> readEntries(const QByteArray& column) {
    QMap<QString, Value> entries;
    forEachEntry(read(column), [&](const QString& storefront, const QJsonObject& value) {
        entries.insert(storefront, Value::fromJson(value));
    });
    return entries;
}

// The object as compact JSON text.
QByteArray write(const QJsonObject& map);

} // namespace StorefrontColumn

} // namespace vantora
