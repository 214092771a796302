/*
 * Reads three kinds of finance report into sorted per-day sums and converts the result to and from
 * JSON. Each reader names its columns and passes readDays a function that adds one row to the sums
 * of that row's day. readDays streams the sources, keeps sums apart by file version and returns
 * only the winning version of each day. Those sums come out of hashes in no fixed order, so each
 * reader sorts them before returning.
 */
#include "reports/FinanceData.h"

#include <algorithm>
#include <optional>

#include <QHash>
#include <QJsonArray>

#include "platform/JsonDecode.h"
#include "platform/SaturatingAdd.h"
#include "platform/TextForms.h"
#include "reports/TabSeparatedReader.h"
#include "reports/VersionedDays.h"

namespace vantora {

namespace {

using TextForms::compareCodePoints;

const QString stateReport = QStringLiteral("App Store Subscription State Report Standard");
const QString purchasesReport = QStringLiteral("App Store Purchases Standard");
const QString eventReport = QStringLiteral("App Store Subscription Event Report Standard");

// A report's rows as texts by column name, for the few columns a reading asks for.
class Row {
public:
    Row(const QStringList& header, const QStringList& columns) {
        for (const QString& name : columns) {
            // A column the header lacks is stored as -1, and a name that appears twice resolves to
            // its last position.
            m_indexes.append(header.lastIndexOf(name));
        }
    }

    // One more than the highest position asked for: positions 0, 4 and 2 give 5. When none of the
    // columns exist the highest is -1, so the result is 0.
    qsizetype needed() const {
        const auto most = std::max_element(m_indexes.cbegin(), m_indexes.cend());
        return most == m_indexes.cend() ? 0 : *most + 1;
    }

    // Keeps only the pointer, so the fields must stay alive while this row is being read. One Row
    // serves a whole file, with new fields set for each line.
    void set(const QByteArrayView* fields, qsizetype count) {
        m_fields = fields;
        m_count = count;
    }

    // The trimmed field of the i-th column asked for; empty when the row does not reach it.
    QByteArrayView bytes(qsizetype i) const {
        // Covers both a missing column (-1) and a line shorter than the header, so text, count and
        // amount all work from an empty field in those cases.
        const qsizetype index = m_indexes[i];
        return index >= 0 && index < m_count ? TabSeparatedReader::trimmed(m_fields[index])
                                             : QByteArrayView();
    }
    QString text(qsizetype i) const { return TabSeparatedReader::text(bytes(i)); }
    qint64 count(qsizetype i) const { return ReportAggregator::count(bytes(i)); }
    double amount(qsizetype i) const { return ReportAggregator::amount(bytes(i)); }

private:
    QList<qsizetype> m_indexes;
    const QByteArrayView* m_fields = nullptr;
    qsizetype m_count = 0;
};

// Streams the report, handing `add` each dated row with that day's sums of the row's version,
// and returns the sums of each day's winning version.
template<typename Day, typename Add>
QList<Day> readDays(const QList<ReportSource>& sources, const QString& report,
                    const QStringList& columns, Add add) {
    VersionedDays<QHash<QString, Day>> days;
    std::optional<Row> row;
    const auto header = [&](const QStringList& names, const ReportSource& source) {
        // The version key has to be set before the file's lines arrive, since their sums are filed
        // under it. Column positions are looked up again for each file, so files may order their
        // columns differently.
        days.beginFile(source.versionKey());
        row.emplace(names, columns);
        return row->needed();
    };
    const auto line = [&](const QByteArrayView* fields, qsizetype count) {
        // Relies on the header callback having run first, because `row` holds nothing until then.
        row->set(fields, count);
        // The date is always the first column asked for.
        const QByteArrayView date = row->bytes(0);
        // A file without the date column has an empty date on each line, so it adds nothing at
        // all.
        if (date.isEmpty()) {
            return;
        }
        // A null result means this row is not to be counted, and it is skipped without reaching
        // `add`.
        if (auto* sums = days.day(date)) {
            add(*sums, *row);
        }
    };
    readReport(sources, report, header, line);
    QList<Day> result;
    // The day argument is unused because each sum already carries its own date, taken from the row
    // that created it.
    days.forEachWinner([&](const QString&, const QHash<QString, Day>& sums) {
        for (const Day& day : sums) {
            result.append(day);
        }
    });
    return result;
}

// Lexicographic order over a list of texts compared by code point.
bool textsLess(std::initializer_list<std::pair<const QString&, const QString&>> pairs) {
    // The first pair that differs decides, so ("2024-01-02", "A") comes after ("2024-01-01", "B").
    // Equal lists give false, as std::sort requires of its comparison. The pairs hold references
    // and are meant to live only for the call.
    for (const auto& [a, b] : pairs) {
        if (const int order = compareCodePoints(a, b)) {
            return order < 0;
        }
    }
    return false;
}

QList<SubscriptionStateDay> readStates(const QList<ReportSource>& sources) {
    // These positions index `columns`, so both lists must change together. The date must stay at
    // 0, where readDays looks for it.
    enum { date, product, duration, counts, state };
    const QStringList columns{"Date", "Subscription Name", "Subscription Duration", "Counts",
                              "State Metric"};
    QList<SubscriptionStateDay> states = readDays<SubscriptionStateDay>(
        sources, stateReport, columns, [](QHash<QString, SubscriptionStateDay>& days, const Row& row) {
            const QString name = row.text(product);
            auto found = days.find(name);
            // The first row of a product on a day creates its entry and fixes the duration; later
            // rows only add to the counts.
            if (found == days.end()) {
                found = days.insert(
                    name, SubscriptionStateDay{row.text(date), name, row.text(duration)});
            }
            const qint64 n = row.count(counts);
            const QString metric = row.text(state).toLower();
            // The order of the tests matters, since a metric holding both "trial" and "churn"
            // counts only as a trial. Whatever matches none of the words, an empty metric
            // included, is added to paid.
            if (metric.contains(u"trial")) {
                addSaturating(found->trials, n);
            } else if (metric.contains(u"churn")) {
                addSaturating(found->cancelling, n);
            } else if (metric.contains(u"billing") || metric.contains(u"grace")) {
                addSaturating(found->billingIssue, n);
            } else {
                addSaturating(found->paid, n);
            }
        });
    std::sort(states.begin(), states.end(),
              [](const SubscriptionStateDay& a, const SubscriptionStateDay& b) {
                  return textsLess({{a.date, b.date}, {a.product, b.product}});
              });
    return states;
}

QList<SalesDay> readSales(const QList<ReportSource>& sources) {
    enum { date, product, territory, purchases, proceeds, sales };
    const QStringList columns{"Date", "Content Name", "Territory", "Purchases", "Proceeds in USD",
                              "Sales in USD"};
    QList<SalesDay> result = readDays<SalesDay>(
        sources, purchasesReport, columns, [](QHash<QString, SalesDay>& days, const Row& row) {
            const QString name = row.text(product);
            const QString storefront = row.text(territory).toLower();
            // Sums are kept per product and storefront within the day. Lower-casing the storefront
            // first makes "US" and "us" share one entry.
            const QString key = name + u'|' + storefront;
            auto found = days.find(key);
            if (found == days.end()) {
                found = days.insert(key, SalesDay{row.text(date), name, storefront});
            }
            addSaturating(found->purchases, row.count(purchases));
            // Only the purchase count saturates; the money amounts are plain floating-point sums.
            found->proceeds += row.amount(proceeds);
            found->sales += row.amount(sales);
        });
    // Date, product and territory together tell the entries apart, so the order does not depend on
    // how the hash was walked.
    std::sort(result.begin(), result.end(), [](const SalesDay& a, const SalesDay& b) {
        return textsLess({{a.date, b.date}, {a.product, b.product}, {a.territory, b.territory}});
    });
    return result;
}

QList<SubscriptionActivityDay> readActivity(const QList<ReportSource>& sources) {
    enum { date, product, counts, group };
    const QStringList columns{"Event Date", "Subscription Name", "Counts", "Event Group"};
    QList<SubscriptionActivityDay> activity = readDays<SubscriptionActivityDay>(
        sources, eventReport, columns,
        [](QHash<QString, SubscriptionActivityDay>& days, const Row& row) {
            const QString name = row.text(product);
            auto found = days.find(name);
            if (found == days.end()) {
                found = days.insert(name, SubscriptionActivityDay{row.text(date), name});
            }
            const qint64 n = row.count(counts);
            const QByteArrayView kind = row.bytes(group);
            // Event groups are compared whole and case-sensitively, unlike the state metrics,
            // which are searched for words in lower case. A group not named here adds to no count,
            // but its product still gets an entry for that day.
            if (kind == "Offer start") {
                addSaturating(found->trialStarts, n);
            } else if (kind == "Paid subscription from offer") {
                addSaturating(found->trialConversions, n);
            } else if (kind == "Paid subscription start") {
                addSaturating(found->paidStarts, n);
            } else if (kind == "Renewal") {
                addSaturating(found->renewals, n);
            } else if (kind == "Voluntary churn") {
                addSaturating(found->voluntaryChurn, n);
            } else if (kind == "Involuntary churn") {
                addSaturating(found->involuntaryChurn, n);
            } else if (kind == "Enter billing issue") {
                addSaturating(found->billingIssues, n);
            } else if (kind == "Recovery from billing issue") {
                addSaturating(found->recoveries, n);
            }
        });
    std::sort(activity.begin(), activity.end(),
              [](const SubscriptionActivityDay& a, const SubscriptionActivityDay& b) {
                  return textsLess({{a.date, b.date}, {a.product, b.product}});
              });
    return activity;
}

// The type parameter hides the Row class above; here it stands for one of the day types with
// toJson. The order of the list is kept, so sorted data stays sorted when written.
template<typename Row>
QJsonArray toArray(const QList<Row>& rows) {
    QJsonArray array;
    for (const Row& row : rows) {
        array.append(row.toJson());
    }
    return array;
}

template<typename Row>
QList<Row> fromArray(const QJsonObject& object, const QString& key) {
    QList<Row> rows;
    // A single element that fails to decode ends the whole reading, as no partial list is
    // returned. The description passed along names the list, such as an element of "sales".
    for (const QJsonValue& value : requireArray(object, key)) {
        rows.append(
            Row::fromJson(decodeObject(value, QStringLiteral("an element of \"") + key + u'"')));
    }
    return rows;
}

} // namespace

FinanceData FinanceData::fromReports(const QList<ReportSource>& sources) {
    FinanceData data;
    // Each reader goes through the sources on its own, looking for one report name, so the sources
    // are read three times.
    data.states = readStates(sources);
    data.sales = readSales(sources);
    data.activity = readActivity(sources);
    return data;
}

FinanceData FinanceData::fromReports(const QList<ReportAggregator::File>& files) {
    return fromReports(ReportAggregator::sources(files));
}

FinanceData FinanceData::fromReports(const QList<ReportAggregator::Location>& locations) {
    return fromReports(ReportAggregator::sources(locations));
}

QJsonObject FinanceData::toJson() const {
    return QJsonObject{
        {QStringLiteral("states"), toArray(states)},
        {QStringLiteral("sales"), toArray(sales)},
        {QStringLiteral("activity"), toArray(activity)},
    };
}

FinanceData FinanceData::fromJson(const QJsonObject& object) {
    // The lists are matched to the fields by position, so this order must follow the declaration
    // order in FinanceData. The rows are taken in the order stored and are not sorted again.
    return FinanceData{
        fromArray<SubscriptionStateDay>(object, QStringLiteral("states")),
        fromArray<SalesDay>(object, QStringLiteral("sales")),
        fromArray<SubscriptionActivityDay>(object, QStringLiteral("activity")),
    };
}

} // namespace vantora
