#pragma once

#include <QJsonObject>
#include <QList>

#include "reports/ReportAggregator.h"
#include "reports/SalesDay.h"
#include "reports/SubscriptionActivityDay.h"
#include "reports/SubscriptionStateDay.h"

namespace vantora {

// An app's own subscription and sales figures, read from its finance reports.
struct FinanceData {
    // By date, then product.
    QList<SubscriptionStateDay> states;
    // By date, then product, then territory.
    QList<SalesDay> sales;
    // By date, then product.
    QList<SubscriptionActivityDay> activity;

    // Reads the subscription state, purchases and subscription event reports among the files,
    // one version per day as ReportAggregator chooses it; absent reports give empty lists.
    static FinanceData fromReports(const QList<ReportSource>& sources);
    static FinanceData fromReports(const QList<ReportAggregator::File>& files);
    static FinanceData fromReports(const QList<ReportAggregator::Location>& locations);

    // Keys "states", "sales" and "activity", each required on reading; throws DecodingError.
    QJsonObject toJson() const;
    static FinanceData fromJson(const QJsonObject& object);

    bool isEmpty() const { return states.isEmpty() && sales.isEmpty() && activity.isEmpty(); }

    bool operator==(const FinanceData& other) const = default;
};

} // namespace vantora
