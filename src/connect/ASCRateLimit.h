#pragma once

#include <optional>

#include <QString>

namespace vantora {

// The hourly request quota of a key, as App Store Connect last reported it.
struct ASCRateLimit {
    // Reads an "X-Rate-Limit" value such as "user-hour-lim:3600;user-hour-rem:3599"; absent
    // unless both numbers are there and whole.
    static std::optional<ASCRateLimit> parse(const QString& value);

    bool operator==(const ASCRateLimit& other) const = default;

    qint64 limit = 0;
    qint64 remaining = 0;
};

} // namespace vantora
