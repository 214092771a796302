/*
 * Turns dates and account state into the short phrases a sheet shows. The status line collects
 * whichever parts are present and passes its own "now" on to the relative phrase, so the caller's
 * clock decides the wording. Ages are measured in elapsed seconds and not by calendar day, and
 * divisions round down to whole units.
 */
#include "ui/apppage/InfoSheetTexts.h"

#include <QStringList>

namespace vantora::InfoSheetTexts {

namespace {

// Adds a plain "s" for counts other than 1, so a unit has to form its plural that way: 1 gives "1
// hour", 3 gives "3 hours".
QString infoSheetUnits(qint64 count, const QString& unit) {
    return QString::number(count) + QStringLiteral(" ") + unit + (count == 1 ? "" : "s");
}

} // namespace

QString relativePhrase(const QDateTime& moment, const QDateTime& now) {
    // Negative when the moment lies after now. The sign is kept in a flag and the size in span, so
    // one set of limits serves both directions.
    const qint64 seconds = moment.secsTo(now);
    const bool future = seconds < 0;
    const qint64 span = future ? -seconds : seconds;
    // A count of 1 uses the named form for the past and "next" plus the unit for the future. An
    // empty name, as for minutes, gives "1 minute ago" or "in 1 minute".
    const auto phrase = [future](qint64 count, const QString& unit, const QString& named) {
        if (count == 1 && !named.isEmpty()) {
            return future ? QStringLiteral("next ") + unit : named;
        }
        const QString amount = infoSheetUnits(count, unit);
        return future ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
    };
    if (span < 60) {
        return QStringLiteral("now");
    }
    if (span < 3600) {
        return phrase(span / 60, QStringLiteral("minute"), QString());
    }
    if (span < 86400) {
        return phrase(span / 3600, QStringLiteral("hour"), QString());
    }
    // The limits run from small to large, so each test can rely on the ones above having failed.
    // 90000 seconds is 1 day and gives "yesterday"; 10 days is 1 week and gives "last week".
    if (span < 7 * 86400) {
        const qint64 days = span / 86400;
        if (days == 1) {
            return future ? QStringLiteral("tomorrow") : QStringLiteral("yesterday");
        }
        return phrase(days, QStringLiteral("day"), QString());
    }
    if (span < 30 * 86400) {
        return phrase(span / (7 * 86400), QStringLiteral("week"), QStringLiteral("last week"));
    }
    if (span < 365 * 86400) {
        return phrase(span / (30 * 86400), QStringLiteral("month"), QStringLiteral("last month"));
    }
    return phrase(span / (365 * 86400), QStringLiteral("year"), QStringLiteral("last year"));
}

QString listingStatus(const std::optional<QString>& liveLocale,
                      const std::optional<QDateTime>& syncedAt, bool isConnected,
                      const QDateTime& now) {
    QStringList parts;
    if (liveLocale) {
        parts.append(*liveLocale);
    }
    if (syncedAt) {
        parts.append(QStringLiteral("read ") + relativePhrase(*syncedAt, now));
    }
    if (!isConnected) {
        parts.append(QStringLiteral("account disconnected"));
    }
    if (parts.isEmpty()) {
        return QStringLiteral("Not read yet");
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace vantora::InfoSheetTexts
