#pragma once

#include <optional>

#include <QByteArrayView>
#include <QList>

#include "reports/DailyMetric.h"

namespace vantora {

// Reads daily metric rows straight from the text of a JSON array's elements, without building
// JSON values: a figures file holds hundreds of thousands of them. Only the form the program
// writes is read here: each row an object with exactly the keys DailyMetric::toJson writes,
// once each in any order; strings of printable ASCII without escapes; whole numbers of up to 18
// digits for counts. Anything else gives nothing, and the general reader then reads the text
// or says what is wrong with it; whatever is read here reads the same there.
namespace DailyMetricJsonRows {

// `elements` is the text between an array's brackets, or a run of it between two commas.
std::optional<QList<DailyMetric>> read(QByteArrayView elements);

} // namespace DailyMetricJsonRows

} // namespace vantora
