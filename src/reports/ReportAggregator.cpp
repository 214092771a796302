#include "reports/ReportAggregator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QtConcurrent>

#include "platform/CNumber.h"
#include "platform/SaturatingAdd.h"
#include "platform/WorkerPool.h"
#include "reports/BytesHash.h"
#include "reports/DailyMetricSlots.h"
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

// A day's number among the slots, given when the day first adds a row.
struct DayNumber {
    qint32 number = -1;
};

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

using Figures = DailyMetricSlots::Figures;

// Where each report keeps its figures in a slot, and how they go into a row.
void addDiscovery(DailyMetric& row, const Figures& f) {
    addSaturating(row.impressions, f.counts[0]);
    addSaturating(row.pageViews, f.counts[1]);
}

void addDownloads(DailyMetric& row, const Figures& f) {
    addSaturating(row.firstDownloads, f.counts[0]);
    addSaturating(row.redownloads, f.counts[1]);
}

void addPurchases(DailyMetric& row, const Figures& f) {
    row.proceeds += f.amounts[0];
    addSaturating(row.purchases, f.counts[0]);
    addSaturating(row.payers, f.counts[1]);
    addSaturating(row.newPayers, f.counts[2]);
    row.newProceeds += f.amounts[1];
}

void addEvents(DailyMetric& row, const Figures& f) {
    addSaturating(row.trialStarts, f.counts[0]);
    addSaturating(row.trialConversions, f.counts[1]);
    addSaturating(row.paidStarts, f.counts[2]);
}

void addFigures(Figures& figures, Performance report, const Columns& c,
                const QByteArrayView* fields, qsizetype n) {
    const QByteArrayView kind = fieldAt(fields, n, c.kind);
    if (report == Performance::discovery) {
        const qint64 value = count(fieldAt(fields, n, c.counts));
        if (kind == "Impression") {
            addSaturating(figures.counts[0], value);
        } else if (kind == "Page view") {
            addSaturating(figures.counts[1], value);
        }
    } else if (report == Performance::downloads) {
        const qint64 value = count(fieldAt(fields, n, c.counts));
        if (kind == "First-time download") {
            addSaturating(figures.counts[0], value);
        } else if (kind == "Redownload") {
            addSaturating(figures.counts[1], value);
        }
    } else if (report == Performance::purchases) {
        const double proceeds = amount(fieldAt(fields, n, c.proceeds));
        const qint64 payers = count(fieldAt(fields, n, c.payers));
        figures.amounts[0] += proceeds;
        addSaturating(figures.counts[0], count(fieldAt(fields, n, c.purchases)));
        addSaturating(figures.counts[1], payers);
        if (!fieldAt(fields, n, c.downloadDate).isEmpty()) {
            addSaturating(figures.counts[2], payers);
            figures.amounts[1] += proceeds;
        }
    } else {
        const qint64 value = count(fieldAt(fields, n, c.counts));
        if (kind == "Offer start") {
            addSaturating(figures.counts[0], value);
        } else if (kind == "Paid subscription from offer") {
            addSaturating(figures.counts[1], value);
        } else if (kind == "Paid subscription start") {
            addSaturating(figures.counts[2], value);
        }
    }
}

DailyMetricSlots::AddInto addInto(Performance report) {
    switch (report) {
    case Performance::discovery:
        return addDiscovery;
    case Performance::downloads:
        return addDownloads;
    case Performance::purchases:
        return addPurchases;
    case Performance::events:
        break;
    }
    return addEvents;
}

// The slots of one performance report, each day's from its winning version. Rows only look up
// what they hold (a day, a storefront and a source, each met many times) and add into a slot:
// nothing is made per row.
DailyMetricSlots reportSlots(const QList<ReportSource>& sources, const QString& report,
                             Performance kind) {
    DailyMetricSlots table(addInto(kind));
    ByBytes<qint32> territories;
    ByBytes<DiscoverySource> kinds;
    VersionedDays<DayNumber> days;
    Columns c;
    const auto header = [&](const QStringList& names, const ReportSource& source) {
        days.beginFile(source.versionKey());
        c = columnsOf(report, names);
        return c.date < 0 ? qsizetype(0) : c.needed();
    };
    const auto territoryNumber = [&](const QString& territory) {
        return table.territory(territory.toLower());
    };
    const auto row = [&](const QByteArrayView* fields, qsizetype n) {
        const QByteArrayView date = fieldAt(fields, n, c.date);
        if (date.isEmpty()) {
            return;
        }
        // A day counts as held by this version even when the row adds nothing.
        DayNumber* day = days.day(date);
        const QByteArrayView territory = fieldAt(fields, n, c.territory);
        if (!day || territory.isEmpty()) {
            return;
        }
        if (day->number < 0) {
            day->number = table.day(TabSeparatedReader::text(date));
        }
        // The download report names its source column differently.
        const QByteArrayView source =
            fieldAt(fields, n, reaches(n, c.sourceType) ? c.sourceType : c.downloadSourceType);
        addFigures(table.figures(day->number, territories.get(territory, territoryNumber),
                                 kinds.get(source, discoverySourceFromReportName)),
                   kind, c, fields, n);
    };
    readReport(sources, report, header, row);
    table.finish();
    return table;
}

// Below this many bytes in all, the reports are read one after another on the calling thread.
constexpr qint64 kSideBySideBytes = qint64(1) << 20;

// The bytes of every source, stopping once the bound is passed.
qint64 totalBytes(const QList<ReportSource>& sources) {
    qint64 total = 0;
    for (const ReportSource& source : sources) {
        total += source.bytes.isNull() ? QFileInfo(source.path).size() : source.bytes.size();
        if (total >= kSideBySideBytes) {
            break;
        }
    }
    return total;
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
    std::vector<DailyMetricSlots> tables;
    // A few small texts read faster here than threads are handed work.
    if (totalBytes(sources) < kSideBySideBytes) {
        for (const auto& [report, kind] : reports) {
            tables.push_back(reportSlots(sources, report, kind));
        }
        return DailyMetricSlots::rows(tables);
    }
    QList<QFuture<DailyMetricSlots>> readings;
    for (const auto& [report, kind] : reports) {
        readings.append(QtConcurrent::run(workerPool(), reportSlots, sources, report, kind));
    }
    for (QFuture<DailyMetricSlots>& reading : readings) {
        tables.push_back(reading.takeResult());
    }
    return DailyMetricSlots::rows(tables);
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
