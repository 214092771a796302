#include "reports/ReportAggregator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QFuture>
#include <QHash>
#include <QtConcurrent>

#include "platform/CNumber.h"
#include "platform/SaturatingAdd.h"
#include "reports/BytesHash.h"
#include "reports/ReportSync.h"
#include "reports/TabSeparatedReader.h"
#include "reports/VersionedDays.h"

namespace vantora::ReportAggregator {

namespace {

const QString discoveryReport = QStringLiteral("App Store Discovery and Engagement Standard");
const QString downloadsReport = QStringLiteral("App Downloads Standard");
const QString purchasesReport = QStringLiteral("App Store Purchases Standard");
const QString eventReport = QStringLiteral("App Store Subscription Event Report Standard");

std::string_view bytes(QByteArrayView view) {
    return {view.data(), size_t(view.size())};
}

// Values derived from a field's bytes, worked out once per distinct text: a report repeats a
// few storefronts and sources on every row.
template<typename Value>
class ByBytes {
public:
    template<typename Derive>
    const Value& get(QByteArrayView field, Derive derive) {
        const std::string_view key = bytes(field);
        auto found = m_values.find(key);
        if (found == m_values.end()) {
            found = m_values.emplace(std::string(key), derive(TabSeparatedReader::text(field))).first;
        }
        return found->second;
    }

private:
    std::unordered_map<std::string, Value, BytesHash, std::equal_to<>> m_values;
};

// One metric row of a day, by storefront (the interned lower-case text) and source.
struct Slot {
    const QString* territory;
    DiscoverySource source;

    bool operator==(const Slot& other) const = default;
};

struct SlotHash {
    size_t operator()(const Slot& slot) const {
        return std::hash<const void*>{}(slot.territory) * 31 + size_t(slot.source);
    }
};

using DaySlots = std::unordered_map<Slot, DailyMetric, SlotHash>;

// Where each column a performance report uses sits in one file; -1 when the file lacks it.
struct Columns {
    qsizetype date = -1;
    qsizetype territory = -1;
    qsizetype sourceType = -1;
    qsizetype downloadSourceType = -1;
    qsizetype kind = -1;
    qsizetype counts = -1;
    qsizetype proceeds = -1;
    qsizetype payers = -1;
    qsizetype purchases = -1;
    qsizetype downloadDate = -1;

    qsizetype needed() const {
        return 1 + std::max({date, territory, sourceType, downloadSourceType, kind, counts,
                             proceeds, payers, purchases, downloadDate});
    }
};

// The column of that name; the last of several, as a later column of the same name wins.
qsizetype column(const QStringList& header, const QString& name) {
    return header.lastIndexOf(name);
}

Columns columnsOf(const QString& report, const QStringList& header) {
    Columns columns;
    columns.date = column(header, dateColumn(report));
    columns.territory = column(header, QStringLiteral("Territory"));
    columns.sourceType = column(header, QStringLiteral("Source Type"));
    columns.downloadSourceType = column(header, QStringLiteral("App Download Source Type"));
    if (report == discoveryReport) {
        columns.kind = column(header, QStringLiteral("Event"));
        columns.counts = column(header, QStringLiteral("Unique Counts"));
    } else if (report == downloadsReport) {
        columns.kind = column(header, QStringLiteral("Download Type"));
        columns.counts = column(header, QStringLiteral("Counts"));
    } else if (report == purchasesReport) {
        columns.proceeds = column(header, QStringLiteral("Proceeds in USD"));
        columns.payers = column(header, QStringLiteral("Paying Users"));
        columns.purchases = column(header, QStringLiteral("Purchases"));
        columns.downloadDate = column(header, QStringLiteral("App Download Date"));
    } else {
        columns.kind = column(header, QStringLiteral("Event Group"));
        columns.counts = column(header, QStringLiteral("Counts"));
    }
    return columns;
}

// The trimmed field, or an empty one when the row does not reach the column.
QByteArrayView fieldAt(const QByteArrayView* fields, qsizetype count, qsizetype index) {
    return index >= 0 && index < count ? TabSeparatedReader::trimmed(fields[index])
                                       : QByteArrayView();
}

bool reaches(qsizetype count, qsizetype index) {
    return index >= 0 && index < count;
}

// The four performance reports; decided once per report so rows compare no names.
enum class Performance { discovery, downloads, purchases, events };

void addFigures(DailyMetric& metric, Performance report, const Columns& c,
                const QByteArrayView* fields, qsizetype n) {
    const QByteArrayView kind = fieldAt(fields, n, c.kind);
    if (report == Performance::discovery) {
        const qint64 value = count(fieldAt(fields, n, c.counts));
        if (kind == "Impression") {
            addSaturating(metric.impressions, value);
        } else if (kind == "Page view") {
            addSaturating(metric.pageViews, value);
        }
    } else if (report == Performance::downloads) {
        const qint64 value = count(fieldAt(fields, n, c.counts));
        if (kind == "First-time download") {
            addSaturating(metric.firstDownloads, value);
        } else if (kind == "Redownload") {
            addSaturating(metric.redownloads, value);
        }
    } else if (report == Performance::purchases) {
        const double proceeds = amount(fieldAt(fields, n, c.proceeds));
        const qint64 payers = count(fieldAt(fields, n, c.payers));
        metric.proceeds += proceeds;
        addSaturating(metric.purchases, count(fieldAt(fields, n, c.purchases)));
        addSaturating(metric.payers, payers);
        if (!fieldAt(fields, n, c.downloadDate).isEmpty()) {
            addSaturating(metric.newPayers, payers);
            metric.newProceeds += proceeds;
        }
    } else {
        const qint64 value = count(fieldAt(fields, n, c.counts));
        if (kind == "Offer start") {
            addSaturating(metric.trialStarts, value);
        } else if (kind == "Paid subscription from offer") {
            addSaturating(metric.trialConversions, value);
        } else if (kind == "Paid subscription start") {
            addSaturating(metric.paidStarts, value);
        }
    }
}

// Adds one report's metric rows into the metrics of every report.
void merge(const QList<DailyMetric>& rows, QHash<DailyMetric::Key, DailyMetric>& into) {
    for (const DailyMetric& day : rows) {
        const DailyMetric::Key key = day.key();
        auto found = into.find(key);
        if (found == into.end()) {
            found = into.insert(key, DailyMetric{key.date, key.territory, key.source});
        }
        DailyMetric& metric = *found;
        addSaturating(metric.impressions, day.impressions);
        addSaturating(metric.pageViews, day.pageViews);
        addSaturating(metric.firstDownloads, day.firstDownloads);
        addSaturating(metric.redownloads, day.redownloads);
        metric.proceeds += day.proceeds;
        addSaturating(metric.purchases, day.purchases);
        addSaturating(metric.payers, day.payers);
        addSaturating(metric.newPayers, day.newPayers);
        metric.newProceeds += day.newProceeds;
        addSaturating(metric.trialStarts, day.trialStarts);
        addSaturating(metric.trialConversions, day.trialConversions);
        addSaturating(metric.paidStarts, day.paidStarts);
    }
}

// The metric rows of one performance report, each day's from its winning version.
QList<DailyMetric> reportMetrics(QList<ReportSource> sources, QString report, Performance kind) {
    ByBytes<QString> territories;
    ByBytes<DiscoverySource> kinds;
    VersionedDays<DaySlots> days;
    Columns c;
    // The metric row of each (date, storefront, source) text met in the current file, or none
    // when the row counts nowhere: one lookup per row instead of four.
    std::unordered_map<std::string, DailyMetric*, BytesHash, std::equal_to<>> known;
    std::string key;
    const auto header = [&](const QStringList& names, const ReportSource& source) {
        days.beginFile(source.versionKey());
        known.clear();
        c = columnsOf(report, names);
        return c.date < 0 ? qsizetype(0) : c.needed();
    };
    // The metric row a row adds into; none when its day belongs to a later version or it has
    // no storefront.
    const auto metricOf = [&](QByteArrayView date, QByteArrayView territory,
                              QByteArrayView source) -> DailyMetric* {
        // A day counts as held by this version even when the row adds nothing.
        DaySlots* dayMetrics = days.day(date);
        if (!dayMetrics || territory.isEmpty()) {
            return nullptr;
        }
        const Slot slot{&territories.get(territory, [](const QString& t) { return t.toLower(); }),
                        kinds.get(source, discoverySourceFromReportName)};
        auto found = dayMetrics->find(slot);
        if (found == dayMetrics->end()) {
            DailyMetric fresh{TabSeparatedReader::text(date), *slot.territory, slot.source};
            found = dayMetrics->emplace(slot, std::move(fresh)).first;
        }
        return &found->second;
    };
    const auto row = [&](const QByteArrayView* fields, qsizetype n) {
        const QByteArrayView date = fieldAt(fields, n, c.date);
        if (date.isEmpty()) {
            return;
        }
        const QByteArrayView territory = fieldAt(fields, n, c.territory);
        // The download report names its source column differently.
        const QByteArrayView source =
            fieldAt(fields, n, reaches(n, c.sourceType) ? c.sourceType : c.downloadSourceType);
        // Fields hold no tab, so tabs keep the three apart.
        key.assign(bytes(date)).append(1, '\t').append(bytes(territory)).append(1, '\t');
        key.append(bytes(source));
        auto found = known.find(key);
        if (found == known.end()) {
            found = known.emplace(key, metricOf(date, territory, source)).first;
        }
        if (found->second) {
            addFigures(*found->second, kind, c, fields, n);
        }
    };
    readReport(sources, report, header, row);
    QList<DailyMetric> rows;
    days.forEachWinner([&](const QString&, const DaySlots& dayMetrics) {
        for (const auto& [slot, metric] : dayMetrics) {
            rows.append(metric);
        }
    });
    return rows;
}

} // namespace

QList<Location> locations(const ReportCache& cache, const QString& appId) {
    QList<Location> found;
    for (const QString& report : ReportSync::reportNames()) {
        for (const ReportCache::CachedFile& file : cache.files(appId, report)) {
            found.append(Location{report, file.path, file.processingDate, file.access});
        }
    }
    return found;
}

QList<ReportSource> sources(const QList<File>& files) {
    QList<ReportSource> result;
    result.reserve(files.size());
    for (const File& file : files) {
        result.append({file.report, file.processingDate, file.access, {}, file.text.toUtf8()});
    }
    return result;
}

QList<ReportSource> sources(const QList<Location>& locations) {
    QList<ReportSource> result;
    result.reserve(locations.size());
    for (const Location& location : locations) {
        result.append({location.report, location.processingDate, location.access,
                       location.path, {}});
    }
    return result;
}

QString dateColumn(const QString& report) {
    return report == eventReport ? QStringLiteral("Event Date") : QStringLiteral("Date");
}

QList<DailyMetric> aggregate(const QList<ReportSource>& sources) {
    // The reports share nothing until their rows are merged, so they are read side by side.
    const std::pair<QString, Performance> reports[] = {
        {discoveryReport, Performance::discovery},
        {downloadsReport, Performance::downloads},
        {purchasesReport, Performance::purchases},
        {eventReport, Performance::events},
    };
    QList<QFuture<QList<DailyMetric>>> readings;
    for (const auto& [report, kind] : reports) {
        readings.append(QtConcurrent::run(reportMetrics, sources, report, kind));
    }
    QHash<DailyMetric::Key, DailyMetric> metrics;
    for (QFuture<QList<DailyMetric>>& reading : readings) {
        merge(reading.result(), metrics);
    }
    QList<DailyMetric> sorted = metrics.values();
    std::sort(sorted.begin(), sorted.end(), dailyMetricLess);
    return sorted;
}

QList<DailyMetric> aggregate(const QList<File>& files) {
    return aggregate(sources(files));
}

QList<DailyMetric> aggregate(const QList<Location>& locations) {
    return aggregate(sources(locations));
}

qint64 count(QByteArrayView field) {
    // Plain whole numbers of up to 15 digits are exact as doubles, so reading them directly
    // gives what the general path gives, without strtod.
    const bool negative = field.startsWith('-');
    const QByteArrayView digits = negative ? field.sliced(1) : field;
    if (!digits.isEmpty() && digits.size() <= 15) {
        qint64 value = 0;
        bool plain = true;
        for (const char c : digits) {
            plain = plain && c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        if (plain) {
            return negative ? -value : value;
        }
    }
    const std::optional<double> number = CNumber::parseUtf8(field);
    return number ? CNumber::truncated(*number).value_or(0) : 0;
}

double amount(QByteArrayView field) {
    const std::optional<double> number = CNumber::parseUtf8(field);
    // An infinite or NaN amount would poison every sum and could not be stored as JSON.
    return number && std::isfinite(*number) ? *number : 0.0;
}

} // namespace vantora::ReportAggregator
