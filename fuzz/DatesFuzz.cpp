// Dates from outside: internet date-times of the store's answers and feeds, the ISO dates of
// record files, and the day strings of reports.
#include "FuzzInput.h"
#include "appstore/AppInfo.h"
#include "appstore/StoreFeed.h"
#include "platform/DayString.h"
#include "platform/RecordText.h"
#include "tracking/WatchInsight.h"

using namespace vantora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(input);
    (void)parseInternetDateTime(text);
    (void)parseFeedDate(text);
    (void)WatchInsight::releaseDay(text);
    fuzz::refusalsAllowed([&] { (void)decodeIsoDateText(text, QStringLiteral("date")); });

    const std::optional<qint64> fromBytes = dayNumber(QByteArrayView(input));
    const std::optional<qint64> fromText = dayNumber(QStringView(text));
    if (fromBytes && fromText && *fromBytes != *fromText)
        qFatal("the two day readers disagree");
    if (fromText && dayNumber(QStringView(dayString(*fromText))) != fromText)
        qFatal("a day string does not read back as its day");

    // Two texts side by side, as a report's date range gives them.
    const qsizetype tab = text.indexOf(u'\t');
    const QString first = tab < 0 ? text : text.left(tab);
    const QString last = tab < 0 ? text : text.mid(tab + 1);
    (void)daysInclusive(first, last);
    (void)dayWithin(first, first, last);
    (void)shiftedDay(first, static_cast<qint64>(size) - 128);
    return 0;
}
