#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include "reports/DailyMetric.h"
#include "reports/FinanceData.h"

namespace vantora {

// What an app's figures file keeps between runs: when it was written, the reports still pending
// and the rebuilt metrics and finance rows.
struct PerformanceFile {
    static QString fileName() { return QStringLiteral("metrics.json"); }

    // "builtAt" as seconds since 2001-01-01 UTC; "finance" only when present.
    QByteArray toJson() const;
    // "builtAt", "pending" and "metrics" are required and every row must read; a missing or
    // null "finance" is absent. Throws DecodingError.
    static PerformanceFile fromJson(const QByteArray& json);

    bool operator==(const PerformanceFile& other) const = default;

    QDateTime builtAt;
    QStringList pending;
    QList<DailyMetric> metrics;
    std::optional<FinanceData> finance;
};

} // namespace vantora
