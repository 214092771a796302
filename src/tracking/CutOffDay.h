#pragma once

#include <QString>

namespace vantora {

// The day string of the moment days × 86,400 seconds before the local midnight of a day, so
// across a daylight-saving change it can fall a day earlier than the calendar says; the day
// itself when it does not read as a day.
QString cutOffDay(const QString& day, int days);

} // namespace vantora
