#include "reports/FinanceData.h"

#include <algorithm>

#include <QHash>
#include <QJsonArray>

#include "platform/JsonDecode.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

using TextForms::compareCodePoints;

const QString stateReport = QStringLiteral("App Store Subscription State Report Standard");
const QString purchasesReport = QStringLiteral("App Store Purchases Standard");
const QString eventReport = QStringLiteral("App Store Subscription Event Report Standard");

QString field(const ReportRecord& record, const char* column) {
    return record.value(QLatin1String(column));
}

qint64 count(const ReportRecord& record, const char* column) {
    return ReportAggregator::count(record, QLatin1String(column));
}

// Lexicographic order over a list of texts compared by code point.
bool textsLess(std::initializer_list<std::pair<const QString&, const QString&>> pairs) {
    for (const auto& [a, b] : pairs) {
        if (const int order = compareCodePoints(a, b))
            return order < 0;
    }
    return false;
}

QList<SubscriptionStateDay> readStates(const QList<ReportAggregator::File>& files) {
    QHash<QString, SubscriptionStateDay> days;
    for (const ReportRecord& record : ReportAggregator::rows(files, stateReport)) {
        const QString date = field(record, "Date");
        const QString product = field(record, "Subscription Name");
        const QString key = date + u'|' + product;
        auto found = days.find(key);
        if (found == days.end())
            found = days.insert(
                key, SubscriptionStateDay{date, product, field(record, "Subscription Duration")});
        const qint64 n = count(record, "Counts");
        const QString state = field(record, "State Metric").toLower();
        if (state.contains(u"trial"))
            found->trials += n;
        else if (state.contains(u"churn"))
            found->cancelling += n;
        else if (state.contains(u"billing") || state.contains(u"grace"))
            found->billingIssue += n;
        else
            found->paid += n;
    }
    QList<SubscriptionStateDay> states = days.values();
    std::sort(states.begin(), states.end(),
              [](const SubscriptionStateDay& a, const SubscriptionStateDay& b) {
                  return textsLess({{a.date, b.date}, {a.product, b.product}});
              });
    return states;
}

QList<SalesDay> readSales(const QList<ReportAggregator::File>& files) {
    QHash<QString, SalesDay> days;
    for (const ReportRecord& record : ReportAggregator::rows(files, purchasesReport)) {
        const QString date = field(record, "Date");
        const QString product = field(record, "Content Name");
        const QString territory = field(record, "Territory").toLower();
        const QString key = date + u'|' + product + u'|' + territory;
        auto found = days.find(key);
        if (found == days.end())
            found = days.insert(key, SalesDay{date, product, territory});
        found->purchases += count(record, "Purchases");
        found->proceeds += ReportAggregator::amount(record, QStringLiteral("Proceeds in USD"));
        found->sales += ReportAggregator::amount(record, QStringLiteral("Sales in USD"));
    }
    QList<SalesDay> sales = days.values();
    std::sort(sales.begin(), sales.end(), [](const SalesDay& a, const SalesDay& b) {
        return textsLess({{a.date, b.date}, {a.product, b.product}, {a.territory, b.territory}});
    });
    return sales;
}

QList<SubscriptionActivityDay> readActivity(const QList<ReportAggregator::File>& files) {
    QHash<QString, SubscriptionActivityDay> days;
    for (const ReportRecord& record : ReportAggregator::rows(files, eventReport)) {
        const QString date = field(record, "Event Date");
        const QString product = field(record, "Subscription Name");
        const QString key = date + u'|' + product;
        auto found = days.find(key);
        if (found == days.end())
            found = days.insert(key, SubscriptionActivityDay{date, product});
        const qint64 n = count(record, "Counts");
        const QString group = field(record, "Event Group");
        if (group == u"Offer start")
            found->trialStarts += n;
        else if (group == u"Paid subscription from offer")
            found->trialConversions += n;
        else if (group == u"Paid subscription start")
            found->paidStarts += n;
        else if (group == u"Renewal")
            found->renewals += n;
        else if (group == u"Voluntary churn")
            found->voluntaryChurn += n;
        else if (group == u"Involuntary churn")
            found->involuntaryChurn += n;
        else if (group == u"Enter billing issue")
            found->billingIssues += n;
        else if (group == u"Recovery from billing issue")
            found->recoveries += n;
    }
    QList<SubscriptionActivityDay> activity = days.values();
    std::sort(activity.begin(), activity.end(),
              [](const SubscriptionActivityDay& a, const SubscriptionActivityDay& b) {
                  return textsLess({{a.date, b.date}, {a.product, b.product}});
              });
    return activity;
}

template<typename Row>
QJsonArray toArray(const QList<Row>& rows) {
    QJsonArray array;
    for (const Row& row : rows)
        array.append(row.toJson());
    return array;
}

template<typename Row>
QList<Row> fromArray(const QJsonObject& object, const QString& key) {
    QList<Row> rows;
    for (const QJsonValue& value : requireArray(object, key))
        rows.append(
            Row::fromJson(decodeObject(value, QStringLiteral("an element of \"") + key + u'"')));
    return rows;
}

} // namespace

FinanceData FinanceData::fromReports(const QList<ReportAggregator::File>& files) {
    FinanceData data;
    data.states = readStates(files);
    data.sales = readSales(files);
    data.activity = readActivity(files);
    return data;
}

QJsonObject FinanceData::toJson() const {
    return QJsonObject{
        {QStringLiteral("states"), toArray(states)},
        {QStringLiteral("sales"), toArray(sales)},
        {QStringLiteral("activity"), toArray(activity)},
    };
}

FinanceData FinanceData::fromJson(const QJsonObject& object) {
    return FinanceData{
        fromArray<SubscriptionStateDay>(object, QStringLiteral("states")),
        fromArray<SalesDay>(object, QStringLiteral("sales")),
        fromArray<SubscriptionActivityDay>(object, QStringLiteral("activity")),
    };
}

} // namespace vantora
