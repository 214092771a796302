/*
 * Turns a publish log entry into the words and the outcome that a history row shows. The functions
 * keep no state and work only from their arguments: outcome() condenses the results of the
 * locales, localeLine() spells out one of them, and when() builds on abbreviatedDate().
 */
#include "ui/domain/PublishHistoryTexts.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

namespace vantora::PublishHistoryTexts {

PublishHistoryOutcome outcome(const PublishLogEntry& entry) {
    // std::all_of is true for an empty list, so without the emptiness check an entry with no
    // locales could count as written.
    const bool allWritten =
        !entry.locales.isEmpty() &&
        std::all_of(entry.locales.begin(), entry.locales.end(),
                    [](const PublishLogEntry::LocaleResult& result) { return result.ok; });
    // An error on the entry itself rules out written, even when each locale succeeded.
    if (!entry.error && allWritten) {
        return PublishHistoryOutcome::written;
    }
    return entry.isPartial() ? PublishHistoryOutcome::partial : PublishHistoryOutcome::failed;
}

QString title(const PublishLogEntry& entry) {
    return entry.version.isEmpty() ? entry.appName
                                   : entry.appName + QLatin1Char(' ') + entry.version;
}

QString origin(const PublishLogEntry& entry) {
    if (entry.source == PublishSource::app) {
        return QStringLiteral("Vantora");
    }
    return entry.confirmedIn == PublishSource::app ? QStringLiteral("MCP, confirmed in Vantora")
                                                   : QStringLiteral("MCP");
}

QString localeLine(const PublishLogEntry::LocaleResult& result) {
    const QString head = result.locale + QStringLiteral(": ");
    if (!result.ok) {
        return head + result.error.value_or(QStringLiteral("not written"));
    }
    QStringList names;
    for (const PublishLogEntry::FieldChange& change : result.fields) {
        switch (change.field) {
        case MetadataField::name:
            names << QStringLiteral("Title");
            break;
        case MetadataField::subtitle:
            names << QStringLiteral("Subtitle");
            break;
        case MetadataField::keywords:
            names << QStringLiteral("Keyword field");
            break;
        }
    }
    return head + names.join(QStringLiteral(", "));
}

QString abbreviatedDate(const QDate& date, const QLocale& locale) {
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Exactly four d's are the weekday, so the day number (d or dd) survives: "dddd, MMMM d, yyyy"
    // becomes "MMMM d, yyyy" here and "MMM d, yyyy" after the next step.
    pattern.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, pattern.trimmed());
}

QString when(const QDateTime& date, const QLocale& locale) {
    // Converted before date and time are split, so both belong to the same local moment: 23:30 UTC
    // on March 5 reads as March 6, 00:30 at UTC+1.
    const QDateTime local = date.toLocalTime();
    return abbreviatedDate(local.date(), locale) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace vantora::PublishHistoryTexts
