// Times the reading of a large set of analytics report files into daily metrics, against
// Python's csv module doing the same sums and against `wc -l` merely counting the lines.
// Goals: at least 10 times Python's speed, at least 0.3 times the speed of `wc -l`, and a peak
// memory rise of at most twice the largest single file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "reports/ReportAggregator.h"

namespace {

using namespace vantora;

// A year of an app sold in 40 storefronts, found through all five sources: a one-time snapshot
// of the first half year (as requested on 2025-07-01) and an ongoing delivery per day since,
// the first of which repeats the snapshot's last day. About 97 MB; 73,000 daily rows out.
constexpr int kDays = 365;
// Covers day indices 0 to 180, 2025-01-01 to 2025-06-30, which makes index 181, the snapshot's
// processing date, come out as 2025-07-01.
constexpr int kSnapshotDays = 181;
// Used for the printed heading alone; the rows come from kTerritories, whose 40 entries this
// number has to match by hand.
constexpr int kStorefronts = 40;

// The four names go into the manifest, to the script as arguments and to the aggregator, and
// header() and appendDay() choose their layout by them.
const char* const kDiscovery = "App Store Discovery and Engagement Standard";
const char* const kDownloads = "App Downloads Standard";
const char* const kPurchases = "App Store Purchases Standard";
const char* const kEvents = "App Store Subscription Event Report Standard";

// Each storefront has phone rows for each source on each day, so 40 x 5 pairs over 365 days give
// the 73,000 daily rows.
const char* const kTerritories[] = {
    "US", "DE", "FR", "GB", "JP", "IT", "ES", "CA", "AU", "BR", "MX", "NL", "SE", "KR",
    "CN", "IN", "PL", "TR", "CH", "AT", "BE", "DK", "FI", "NO", "IE", "PT", "NZ", "SG",
    "HK", "TW", "TH", "ID", "MY", "PH", "VN", "AE", "SA", "IL", "ZA", "AR"};
const char* const kSources[] = {"App Store Search", "App Store Browse", "App Referrer",
                                "Web Referrer", "Unavailable"};
// appendDay() goes by position here: index 0 is written every time, 1 and 2 at their own odds.
const char* const kDevices[] = {"iPhone", "iPad", "Desktop"};

// A small fixed generator, so every run reads the same files.
class Numbers {
public:
    // The multiplication wraps modulo 2^64, and the shift keeps the top 31 bits because the low
    // bits of such a generator repeat after short periods. The result lies in 0 to below - 1, and
    // below must not be 0. Each call moves the state, so one draw more or less changes whatever is
    // drawn after it.
    quint32 next(quint32 below) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_state >> 33) % below;
    }

private:
    quint64 m_state = 42;
};

// Index 0 is 2025-01-01 and index 365 is 2026-01-01, the processing date of the last delivery. In
// ISO form dates sort as text in the order of time, which the Python script relies on when it
// sorts the versions.
QByteArray day(int index) {
    return QDate(2025, 1, 1).addDays(index).toString(Qt::ISODate).toLatin1();
}

// The column order has to match the fields appendDay() writes. The Python script finds columns by
// name and has a case of its own for the two that vary: downloads name their source "App Download
// Source Type", and events name their date "Event Date".
QByteArray header(const QByteArray& name) {
    if (name == kDiscovery) {
        return "Date\tApp Name\tApp Apple Identifier\tEvent\tPage Type\tSource Type\t"
               "Engagement Type\tDevice\tPlatform Version\tTerritory\tCounts\tUnique Counts\n";
    }
    if (name == kDownloads) {
        return "Date\tApp Name\tApp Apple Identifier\tDownload Type\tApp Version\tDevice\t"
               "Platform Version\tApp Download Source Type\tSource Info\tPage Type\tPre-Order\t"
               "Territory\tCounts\n";
    }
    if (name == kPurchases) {
        return "Date\tApp Name\tApp Apple Identifier\tPurchase Type\tContent Name\tPayment "
               "Method\tDevice\tSource Type\tTerritory\tApp Download Date\tPurchases\tProceeds in "
               "USD\tSales in USD\tPaying Users\n";
    }
    // A name that is none of the three above gets the events layout, as in the last branch of
    // appendDay().
    return "Event Date\tApp Name\tApp Apple Identifier\tSubscription Name\tEvent Group\t"
           "Event\tDevice\tSource Type\tTerritory\tCounts\n";
}

// One day's rows of a report: for every storefront and source, rows per device (every
// storefront has phones, fewer have tablets and desktops) and per kind of event.
void appendDay(QByteArray& text, const QByteArray& name, int dayIndex, Numbers& numbers) {
    const QByteArray date = day(dayIndex);
    for (const char* territoryName : kTerritories) {
        const QByteArray territory = territoryName;
        for (const char* sourceName : kSources) {
            const QByteArray source = sourceName;
            for (int d = 0; d < 3; ++d) {
                // Phones make no draw, since d > 0 is tested first. Tablet rows are written when a
                // draw below 3 gives 0, a third of the time, and desktop rows when a draw below 4
                // does, a quarter of the time.
                if (d > 0 && numbers.next(d == 1 ? 3 : 4) != 0) {
                    continue;
                }
                const QByteArray device = kDevices[d];
                const auto count = [&] { return QByteArray::number(numbers.next(5000)); };
                if (name == kDiscovery) {
                    for (const char* event : {"Impression", "Page view", "Tap"}) {
                        // The letter singles out "Tap" among the three events, and about half of
                        // its rows are left out. The Python script adds taps to no figure, so they
                        // are rows a reader must get through without counting.
                        if (event[0] == 'T' && numbers.next(2)) {
                            continue;
                        }
                        // The last field, the unique count, is the one the script sums. It is
                        // drawn apart from the count before it, so a reader taking the wrong
                        // column would end with other totals.
                        text += date + "\tHabit Tracker Pro\t1234567890\t" + event +
                                "\tProduct page\t" + source + "\tEngaged\t" + device +
                                "\tiOS 18.2\t" + territory + '\t' + count() + '\t' +
                                QByteArray::number(numbers.next(4000)) + '\n';
                    }
                } else if (name == kDownloads) {
                    for (const char* type : {"First-time download", "Redownload"}) {
                        text += date + "\tHabit Tracker Pro\t1234567890\t" + type + "\t3.4.1\t" +
                                device + "\tiOS 18.2\t" + source +
                                "\tcom.example.referrer\tProduct page\tNo\t" + territory + '\t' +
                                count() + '\n';
                    }
                } else if (name == kPurchases) {
                    // Keeps about one purchase row in three; the jump goes on to the next device.
                    if (numbers.next(3) != 0) {
                        continue;
                    }
                    // About half the rows have an empty download date. The script counts payers
                    // and proceeds as new wherever the date is filled in, however old it is. The
                    // date lies up to 29 days back but not before the first day: for day 5 and a
                    // draw of 20 it is day 0, 2025-01-01.
                    const QByteArray downloadDate =
                        numbers.next(2) ? day(std::max(0, dayIndex - int(numbers.next(30))))
                                        : QByteArray();
                    // Money is drawn in cents and written with two decimals: a draw of 12345
                    // becomes 123.45.
                    text += date + "\tHabit Tracker Pro\t1234567890\tAuto-Renewable "
                                   "Subscription\tPro Yearly\tApple Pay\t" + device + '\t' +
                            source + '\t' + territory + '\t' + downloadDate + '\t' +
                            QByteArray::number(numbers.next(20)) + '\t' +
                            QByteArray::number(numbers.next(100000) / 100.0, 'f', 2) + '\t' +
                            QByteArray::number(numbers.next(150000) / 100.0, 'f', 2) + '\t' +
                            QByteArray::number(numbers.next(15)) + '\n';
                } else {
                    for (const char* group : {"Offer start", "Paid subscription from offer",
                                              "Paid subscription start", "Renewal"}) {
                        // Each group is left out a third of the time. Of the four, "Renewal" goes
                        // into none of the script's figures, like the taps above.
                        if (numbers.next(3) == 0) {
                            continue;
                        }
                        text += date + "\tHabit Tracker Pro\t1234567890\tPro Yearly\t" + group +
                                "\tStart\t" + device + '\t' + source + '\t' + territory + '\t' +
                                count() + '\n';
                    }
                }
            }
        }
    }
}

// A delivery's text: the report's rows of days [first, last].
QByteArray reportText(const char* report, int first, int last, Numbers& numbers) {
    const QByteArray name = report;
    QByteArray text = header(name);
    // The last day is included, so an ongoing delivery passes the same index twice to get its
    // single day.
    for (int d = first; d <= last; ++d) {
        appendDay(text, name, d, numbers);
    }
    return text;
}

// The same reading in Python: each day's rows from the latest version holding it, summed per
// day, storefront and source; prints the number of rows and each figure's total.
const char* const kPythonScript = R"PY(
import csv, sys
from collections import defaultdict
DISC, DL, PUR, EV = sys.argv[1:5]
files = [line.rstrip('\n').split('\t') for line in sys.stdin if line.strip()]
metrics = {}
for report in (DISC, DL, PUR, EV):
    versions = defaultdict(lambda: defaultdict(dict))
    for rep, version, path in files:
        if rep != report:
            continue
        with open(path, newline='', encoding='utf-8', errors='replace') as f:
            rows = csv.reader(f, delimiter='\t', quoting=csv.QUOTE_NONE)
            header = [h.strip() for h in next(rows)]
            col = {n: i for i, n in enumerate(header)}
            def at(row, name):
                i = col.get(name, -1)
                return row[i].strip() if 0 <= i < len(row) else ''
            datecol = 'Event Date' if report == EV else 'Date'
            for row in rows:
                if not row:
                    continue
                date = at(row, datecol)
                if not date:
                    continue
                days = versions[version][date]
                territory = at(row, 'Territory').lower()
                if not territory:
                    continue
                i = col.get('Source Type', -1)
                source = at(row, 'Source Type') if 0 <= i < len(row) else at(row, 'App Download Source Type')
                m = days.get((territory, source.lower()))
                if m is None:
                    m = days[(territory, source.lower())] = [0] * 12
                if report == DISC:
                    n = int(at(row, 'Unique Counts')); e = at(row, 'Event')
                    if e == 'Impression': m[0] += n
                    elif e == 'Page view': m[1] += n
                elif report == DL:
                    n = int(at(row, 'Counts')); t = at(row, 'Download Type')
                    if t == 'First-time download': m[2] += n
                    elif t == 'Redownload': m[3] += n
                elif report == PUR:
                    p = float(at(row, 'Proceeds in USD')); payers = int(at(row, 'Paying Users'))
                    m[4] += p; m[5] += int(at(row, 'Purchases')); m[6] += payers
                    if at(row, 'App Download Date'):
                        m[7] += payers; m[8] += p
                else:
                    n = int(at(row, 'Counts')); g = at(row, 'Event Group')
                    if g == 'Offer start': m[9] += n
                    elif g == 'Paid subscription from offer': m[10] += n
                    elif g == 'Paid subscription start': m[11] += n
    winners = {}
    for version in sorted(versions):
        for date in versions[version]:
            winners[date] = version
    for date, version in winners.items():
        for key, figures in versions[version][date].items():
            total = metrics.setdefault((date,) + key, [0] * 12)
            for i in range(12):
                total[i] += figures[i]
sums = [0] * 12
for figures in metrics.values():
    for i in range(12):
        sums[i] += figures[i]
print(len(metrics), *[('%.2f' % s) if i in (4, 8) else str(s) for i, s in enumerate(sums)])
)PY";

// Builds the very line the Python script prints, so that main() can compare the two as text: the
// number of daily rows, then twelve totals in the order of the script's list, separated by single
// spaces.
QByteArray ourFigures(const QList<DailyMetric>& metrics) {
    qint64 sums[12] = {};
    double proceeds = 0, newProceeds = 0;
    for (const DailyMetric& m : metrics) {
        // The zeros at places 4 and 8 keep the other figures at the script's indices; the money
        // that belongs there is summed apart as doubles.
        const qint64 figures[12] = {m.impressions, m.pageViews, m.firstDownloads, m.redownloads, 0,
                                    m.purchases,   m.payers,    m.newPayers,      0,
                                    m.trialStarts, m.trialConversions, m.paidStarts};
        for (int i = 0; i < 12; ++i) {
            sums[i] += figures[i];
        }
        proceeds += m.proceeds;
        newProceeds += m.newProceeds;
    }
    QByteArray line = QByteArray::number(metrics.size());
    for (int i = 0; i < 12; ++i) {
        line += ' ';
        // Two decimals, as in the script's '%.2f', also hide the tiny differences that adding
        // doubles in another order would leave.
        if (i == 4 || i == 8) {
            line += QByteArray::number(i == 4 ? proceeds : newProceeds, 'f', 2);
        } else {
            line += QByteArray::number(sums[i]);
        }
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    // With --profile [runs] only our reading runs, many times, for a profiler to look at.
    const bool profile = argc > 1 && QByteArrayView(argv[1]) == "--profile";
    // The folder and the files in it are removed when main() returns, on the early returns too.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // One generator runs through all the files, so the first ongoing delivery holds other numbers
    // for 2025-06-30 than the snapshot does. Choosing the wrong version of that day, or adding
    // both, changes the sums.
    Numbers numbers;
    QList<ReportAggregator::Location> locations;
    QStringList paths;
    QByteArray manifest;
    qint64 total = 0;
    qint64 largest = 0;
    // Each delivery as the cache lists it: a day's number and its access.
    std::vector<std::pair<int, bool>> deliveries = {{kSnapshotDays, false}};
    // Starts one day before the snapshot's end: d = 180 gives the delivery processed on day 181,
    // which holds day 180 again. With the snapshot that makes 186 deliveries per report and 744
    // files in all.
    for (int d = kSnapshotDays - 1; d < kDays; ++d) {
        deliveries.emplace_back(d + 1, true);
    }
    for (const char* report : {kDiscovery, kDownloads, kPurchases, kEvents}) {
        for (const auto& [processed, ongoing] : deliveries) {
            const QString access = ongoing ? QStringLiteral("ONGOING")
                                           : QStringLiteral("ONE_TIME_SNAPSHOT");
            const QString date = QString::fromLatin1(day(processed));
            // Twelve characters are enough to tell the four reports apart ("App Store Di", "App
            // Download", "App Store Pu", "App Store Su"). The access has to be in the name too,
            // because the snapshot and the first ongoing delivery share the date 2025-07-01.
            const QString path = folder.filePath(QStringLiteral("%1-%2-%3.tsv")
                                                     .arg(QString::fromLatin1(report).left(12),
                                                          date, access));
            // The processing date is the day after the last day a delivery holds, hence processed
            // - 1.
            const QByteArray text = ongoing ? reportText(report, processed - 1, processed - 1, numbers)
                                            : reportText(report, 0, kSnapshotDays - 1, numbers);
            // Closed, and so flushed, at the end of each turn, before anything reads it.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
                return 1;
            }
            total += text.size();
            largest = std::max<qint64>(largest, text.size());
            locations.append({QString::fromLatin1(report), path, date, access});
            paths.append(path);
            // One line per file for the script's standard input: report, version, path. The script
            // sorts versions as text and lets the later one win, so "2025-07-01#1" beats
            // "2025-07-01#0" and the ongoing delivery supplies the shared day.
            manifest += QByteArray(report) + '\t' + (date + (ongoing ? "#1" : "#0")).toUtf8() +
                        '\t' + path.toUtf8() + '\n';
        }
    }
    std::printf("ReportReadBench: %d days x %d storefronts x %d sources, %lld files, %.1f MiB, "
                "largest %.2f MiB\n",
                kDays, kStorefronts, int(std::size(kSources)), qlonglong(locations.size()),
                bench::mebibytes(total), bench::mebibytes(largest));

    QList<DailyMetric> metrics;
    if (profile) {
        // Text that is not a number makes atoi give 0, and then nothing is read.
        const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
        for (int i = 0; i < runs; ++i) {
            metrics = ReportAggregator::aggregate(locations);
        }
        return 0;
    }
    // A first run pages in the code, so the peak below measures the reading's own memory.
    metrics = ReportAggregator::aggregate(locations);
    const qint64 rise = bench::peakRiseBytes([&] { metrics = ReportAggregator::aggregate(locations); });

    // Five rounds, each timing ours, Python's and `wc -l` back to back, so that every ratio
    // compares runs made under the same load. Processor time is steadier than wall time on a
    // busy machine, so both are shown for `wc -l`.
    constexpr int kRounds = 5;
    // One entry per round. The ratios are kept round by round, not worked out from the spreads of
    // the times at the end.
    std::vector<double> oursSeconds, oursCpuSeconds, pythonRatio, wcRatio, wcCpuRatio;
    QByteArray pythonOutput;
    for (int round = 0; round < kRounds; ++round) {
        const double cpuBefore = bench::processorSeconds();
        const double ours = bench::bestSeconds(1, [&] { metrics = ReportAggregator::aggregate(locations); });
        const double oursCpu = bench::processorSeconds() - cpuBefore;
        // After -c the script finds the four names in sys.argv[1:5], so their order here must be
        // that of DISC, DL, PUR, EV.
        const double python = bench::programSeconds(
            QStringLiteral("python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kPythonScript), kDiscovery, kDownloads,
             kPurchases, kEvents},
            manifest, &pythonOutput);
        // Taken after Python has finished, so that its processor time stays out of the difference
        // for wc.
        const double wcCpuBefore = bench::processorSeconds(true);
        const double wc = bench::programSeconds(QStringLiteral("wc"), QStringList{"-l"} + paths);
        const double wcCpu = bench::processorSeconds(true) - wcCpuBefore;
        oursSeconds.push_back(ours);
        oursCpuSeconds.push_back(oursCpu);
        // The other program's time over ours, so higher is better for us: 5 s for Python against
        // 0.4 s is 12.5x and meets the goal, while 0.1 s for wc against 0.4 s is 0.25x and misses
        // it.
        pythonRatio.push_back(python / ours);
        wcRatio.push_back(wc / ours);
        wcCpuRatio.push_back(wcCpu / oursCpu);
    }

    const QByteArray mine = ourFigures(metrics);
    // Trimming drops the line end that print adds. Should Python print nothing, the texts differ
    // and the benchmark fails.
    const bool same = pythonOutput.trimmed() == mine;
    std::printf("  %lld daily rows out\n", qlonglong(metrics.size()));
    bench::printSpread("ours, seconds", oursSeconds, "", 3);
    bench::printSpread("ours, processor seconds", oursCpuSeconds, "", 3);
    bench::printSpread("x Python csv", pythonRatio, "(goal >= 10x)", 1);
    bench::printSpread("x wc -l", wcRatio, "(goal >= 0.3x)");
    bench::printSpread("x wc -l, processor time", wcCpuRatio, "");
    // The largest file is a snapshot, with its 181 days against one. A rise of 24 MiB over a file
    // of 16 MiB would read 1.50x.
    std::printf("  peak rise %.2f MiB = %.2fx the largest file (goal <= 2x)\n",
                bench::mebibytes(rise), double(rise) / double(largest));
    // The temporary that trimmed() returns lives until printf is done, so its constData() stays
    // valid for the call.
    std::printf("  sums %s python's\n    ours:   %s\n    python: %s\n", same ? "match" : "DIFFER from",
                mine.constData(), pythonOutput.trimmed().constData());
    // The exit status tells only whether the sums agree; a missed speed or memory goal shows in
    // the printed figures alone.
    return same ? 0 : 1;
}
