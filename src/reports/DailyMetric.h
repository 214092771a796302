#pragma once

#include <cstddef>

#include <QJsonObject>
#include <QString>

#include "reports/DiscoverySource.h"
#include "reports/MetricFigures.h"

namespace vantora {

// Where a row of figures stands: what makes it unique within a built list.
struct DailyMetricKey {
    // Day string "YYYY-MM-DD".
    QString date;
    // Storefront code in lower case.
    QString territory;
    DiscoverySource source = DiscoverySource::other;

    bool operator==(const DailyMetricKey& other) const = default;
};

// The App Store figures of one day, in one storefront, for one way people found the app. A new
// row has every figure at zero; each report adds into its own figures only.
struct DailyMetric : DailyMetricKey, MetricFigures {
    using Key = DailyMetricKey;

    Key key() const { return *this; }

    // Keys are the field names; every key is required on reading, and a source text must be a
    // raw value exactly; throws DecodingError.
    QJsonObject toJson() const;
    static DailyMetric fromJson(const QJsonObject& object);

    bool operator==(const DailyMetric& other) const = default;
};

// Texts and numbers only, so lists of rows grow and move by copying bytes.
} // namespace vantora
Q_DECLARE_TYPEINFO(vantora::DailyMetric, Q_RELOCATABLE_TYPE);
namespace vantora {

size_t qHash(const DailyMetric::Key& key, size_t seed = 0);
size_t qHash(const DailyMetric& metric, size_t seed = 0);

// The order of a built list: by date, then territory, then the source's raw value as plain text.
bool dailyMetricLess(const DailyMetric& a, const DailyMetric& b);

} // namespace vantora
