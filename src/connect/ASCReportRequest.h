#pragma once

#include <cstddef>

#include <QString>

namespace vantora {

// One analytics report request filed for an app.
struct ASCReportRequest {
    QString id;
    // "ONGOING" or "ONE_TIME_SNAPSHOT" as App Store Connect states it; empty when not given.
    QString accessType;
    // App Store Connect stopped it for inactivity.
    bool stopped = false;

    bool operator==(const ASCReportRequest& other) const = default;
};

size_t qHash(const ASCReportRequest& request, size_t seed = 0);

} // namespace vantora
