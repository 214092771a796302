#pragma once

#include <QString>

namespace vantora {

// The days a report covers, start and end both included, as day strings.
struct PerformanceWindow {
    QString start;
    QString end;
    // The period's length.
    int days = 0;

    bool operator==(const PerformanceWindow& other) const = default;
};

} // namespace vantora
