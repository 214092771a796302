/*
 * Turns counts, dollar amounts and fractions into text, putting zero in place of floating-point
 * values that are not finite. Grouping works on bare digits, so signs and symbols are joined on
 * around it.
 */
#include "platform/NumberFormats.h"

#include <cmath>

#include "platform/CNumber.h"

namespace vantora {

namespace {

// Inserts "," between groups of three in a run of digits.
QString grouped(const QString& digits) {
    QString text;
    text.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // The digits left, this one included, decide: 1234567 gets commas at i = 1 and i = 4.
        // Without i > 0, 123456 would begin with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text.append(u',');
        }
        text.append(digits[i]);
    }
    return text;
}

} // namespace

QString formatCount(qint64 value) {
    // The magnitude as unsigned, so the most negative value has one too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return (value < 0 ? QStringLiteral("-") : QString()) + grouped(QString::number(magnitude));
}

QString formatDollars(double amount) {
    if (!std::isfinite(amount)) {
        amount = 0;
    }
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(amount);
    // The unrounded magnitude picks the form: 9.5 gives $9.50 and 10.5 gives $11.
    if (magnitude >= 10) {
        return sign + u'$' + grouped(CNumber::fixed(std::round(magnitude), 0));
    }
    return sign + u'$' + CNumber::fixed(magnitude, 2);
}

QString signedPercentText(double fraction) {
    // Adding 0.0 turns a rounded -0 into +0.
    const double whole = std::isfinite(fraction) ? std::round(fraction * 100) + 0.0 : 0.0;
    // A finite fraction can still overflow to infinity when multiplied by 100, hence the second
    // test.
    const QString number = std::isfinite(whole) ? CNumber::fixed(whole, 0) : QStringLiteral("0");
    return (whole >= 0 ? QStringLiteral("+") : QString()) + number + u'%';
}

QString formatPercent(double fraction) {
    const double percent = fraction * 100;
    if (percent == 0 || !std::isfinite(percent)) {
        return QStringLiteral("0%");
    }
    return CNumber::fixed(percent, percent < 10 ? 1 : 0) + u'%';
}

} // namespace vantora
