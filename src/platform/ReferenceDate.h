#pragma once

#include <QDateTime>
#include <QString>

namespace vantora {

// Dates stored as seconds since 2001-01-01 00:00:00 UTC, the numeric form of the stored records.
namespace ReferenceDate {

double secondsSinceReference(const QDateTime& date);

// Throws DecodingError naming `key` when the number is not finite or lies beyond any sane date.
QDateTime dateFromReferenceSeconds(double seconds, const QString& key);

} // namespace ReferenceDate

} // namespace vantora
