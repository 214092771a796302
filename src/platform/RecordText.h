#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace vantora {

// The text forms the program's own record files use for ids and moments, shared so that every
// store writes and reads them alike.

// A UUID as its 36-character upper-case text with hyphens.
QString uuidText(const QUuid& uuid);
// Reads that form (any letter case); throws DecodingError naming `key` otherwise.
QUuid decodeUuidText(const QString& text, const QString& key);

// A moment as ISO 8601 in UTC to the whole second, "Z" for the zone.
QString isoSecondText(const QDateTime& moment);
// Reads an ISO 8601 date-time; throws DecodingError naming `key` otherwise.
QDateTime decodeIsoDateText(const QString& text, const QString& key);

} // namespace vantora
