#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vantora {

// Numbers written by machines, read the same way whatever the user's locale.
namespace CNumber {

// The whole text read as a floating-point number in the C locale ("." decimal point, optional
// sign and exponent; hexadecimal, infinity and NaN forms too); none for an empty text, a
// leading white-space character or anything left unread.
std::optional<double> parse(QStringView text);
// The same for text held as UTF-8 bytes.
std::optional<double> parseUtf8(QByteArrayView text);

// The whole text read as a plain decimal: an optional sign, digits, and an optional fraction
// after "."; none for anything else, hexadecimal, exponent, infinity and NaN forms included.
// For values people and protocols write by hand, where "0x10" must not mean sixteen.
std::optional<double> parseDecimal(QStringView text);

// The value truncated toward zero (12.9 -> 12, -3.5 -> -3); none for a NaN, an infinity or a
// value outside the signed 64-bit range.
std::optional<qint64> truncated(double value);

// The value in fixed notation with the given number of decimals, as printf's "%.Nf" writes it
// in the C locale, however many digits that takes (1e300 has 301 before the point).
QString fixed(double value, int decimals);

} // namespace CNumber

} // namespace vantora
