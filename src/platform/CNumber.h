#pragma once

#include <optional>

#include <QByteArrayView>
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

// The value truncated toward zero (12.9 -> 12, -3.5 -> -3); none for a NaN, an infinity or a
// value outside the signed 64-bit range.
std::optional<qint64> truncated(double value);

} // namespace CNumber

} // namespace vantora
