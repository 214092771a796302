#pragma once

#include <QLocale>
#include <QString>

#include "connect/PublishLogEntry.h"

namespace vantora {

// How a write to App Store Connect ended, as the history's symbol shows it.
enum class PublishHistoryOutcome { written, partial, failed };

// The words of one publish-history entry, apart from any widget.
namespace PublishHistoryTexts {

PublishHistoryOutcome outcome(const PublishLogEntry& entry);
// The app's name and, when known, the version written to.
QString title(const PublishLogEntry& entry);
// Where the write was asked for and confirmed.
QString origin(const PublishLogEntry& entry);
// "en-US: Title, Keyword field", or the locale's failure.
QString localeLine(const PublishLogEntry::LocaleResult& result);
// The locale's long date without the weekday and with the month's short name: "Mar 5, 2026".
QString abbreviatedDate(const QDate& date, const QLocale& locale);
// The abbreviated date and short time of the user's locale.
QString when(const QDateTime& date, const QLocale& locale);

} // namespace PublishHistoryTexts

} // namespace vantora
