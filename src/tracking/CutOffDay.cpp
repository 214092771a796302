/*
 * Steps back from a day by elapsed seconds, handing an unreadable day back as given.
 */
#include "tracking/CutOffDay.h"

#include "platform/Clock.h"

namespace vantora {

QString cutOffDay(const QString& day, int days) {
    const std::optional<QDateTime> start = localDayStart(day);
    // Widened before multiplying: in 32 bits the product would overflow from 24,856 days on.
    return start ? localDayString(start->addSecs(-qint64(days) * 86400)) : day;
}

} // namespace vantora
