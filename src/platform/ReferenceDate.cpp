#include "platform/ReferenceDate.h"

#include <cmath>

#include "platform/JsonDecode.h"

namespace vantora::ReferenceDate {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since 1970, the origin of the stored dates.
constexpr qint64 kReferenceMSecs = 978307200000LL;
// About 300,000 years either way; beyond that a stored date is nonsense.
constexpr double kLargestSeconds = 1e13;

} // namespace

double secondsSinceReference(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch() - kReferenceMSecs) / 1000.0;
}

QDateTime dateFromReferenceSeconds(double seconds, const QString& key) {
    if (!std::isfinite(seconds) || std::abs(seconds) > kLargestSeconds) {
        throw DecodingError(QStringLiteral("\"%1\" is not a date").arg(key));
    }
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)) + kReferenceMSecs,
                                          Qt::UTC);
}

} // namespace vantora::ReferenceDate
