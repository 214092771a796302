#pragma once

#include <QString>

namespace vantora {

// Figures as the performance and revenue screens write them, the same whatever the user's
// locale.

// Decimal with "," between groups of three digits (1,234,567; -1,234; 0).
QString formatCount(qint64 value);

// US dollars: whole dollars with grouping from $10 up ($1,235), cents below ($3.40), a leading
// "-" for losses (-$2.50). A value that is not finite is written as $0.00.
QString formatDollars(double amount);

// A fraction as a whole percentage with its sign (0.123 -> "+12%", -0.05 -> "-5%"); zero and
// values that round to it read "+0%".
QString signedPercentText(double fraction);

// A conversion rate: one decimal below 10 % ("3.4%"), whole percents from there up ("25%"),
// and "0%" for exactly nothing.
QString formatPercent(double fraction);

} // namespace vantora
