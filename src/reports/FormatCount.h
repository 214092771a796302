#pragma once

#include <QString>

namespace vantora {

// A whole number in the en_US manner: digits grouped in threes with ",", a leading "-" when
// negative (1234567 -> "1,234,567").
QString formatCount(qint64 value);

} // namespace vantora
