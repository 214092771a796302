#pragma once

#include <optional>

#include <QString>

namespace vantora {

// One subscription product on one day, with what it earns a month.
struct ProductSummary {
    QString product;
    QString duration;
    qint64 paid = 0;
    qint64 cancelling = 0;
    qint64 trials = 0;
    qint64 billingIssue = 0;
    // US dollars one purchase earned on average over the 90 days up to the report's end; absent
    // without sales in those days.
    std::optional<double> proceedsPerPeriod;
    // Monthly recurring revenue in US dollars: proceeds per period x active subscriptions x
    // billing periods per month; absent when either factor is.
    std::optional<double> mrr;

    qint64 active() const { return paid + cancelling; }

    bool operator==(const ProductSummary& other) const = default;
};

} // namespace vantora
