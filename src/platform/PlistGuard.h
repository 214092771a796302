#pragma once

#include <QByteArray>

namespace vantora {

// Looks over property-list bytes before libplist parses them, and refuses (PlistError) what
// libplist would crash on, recurse on without bound, or read back wrongly: bodies over the
// size limit, NUL characters, nesting deeper than the limit, strings that start with U+FEFF,
// dates beyond the 32-bit seconds libplist keeps, and integers beyond the signed 64-bit range.
class PlistGuard {
public:
    static constexpr qsizetype maxBytes = 4 * 1024 * 1024;
    static constexpr int maxDepth = 256;
    // Seconds between 1970-01-01 and 2001-01-01, the epoch of property-list dates.
    static constexpr qint64 epochOffset = 978307200;

    static void check(const QByteArray& data);
};

} // namespace vantora
