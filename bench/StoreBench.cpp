// Times what the user waits for when the program starts on a large store: the store reopened,
// the apps and their runs listed and one run's results read for the first screen. The goal is
// 400 ms and 250 MB at 150,000 results; Python's sqlite3 reading the same rows is the peer.
//
//   bench_store            builds a store in a temporary folder, then measures it in a child
//   bench_store PATH       measures the store at PATH (the child's part)
#include <algorithm>
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "BenchSupport.h"
#include "LargeStore.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "plan/RunReading.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace {

using namespace vantora;

// The high-water mark of this process image; getrusage would also count the parent that
// built the store, as Linux carries it across fork and exec.
long peakRssMegabytes() {
    return long(bench::statusBytes("VmHWM:") / (1024 * 1024));
}

// The rows the Keywords screen makes from a run, each with the top results it was saved with.
bool topResultsReadBack(const AnalysisRun& run) {
    const std::optional<RunReading> reading = RunReading::of(run);
    if (!reading) {
        return false;
    }
    const QList<KeywordRow> rows = reading->rows();
    return !rows.isEmpty() && std::ranges::all_of(rows, [](const KeywordRow& row) {
        const QList<SerpEntry>& serp = row.serp.entries();
        return !serp.isEmpty() && !serp.first().genre.isEmpty() && serp.first().ratingCount > 0;
    });
}

int measure(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    qsizetype read = 0;
    double checksum = 0;
    {
        auto store = ModelContainer::open(Schema::current(), path);
        auto& context = store->mainContext();
        const auto apps = context.fetch<TrackedApp>();
        qsizetype runs = 0;
        for (const auto& app : apps) {
            runs += app->runs().size();
        }
        const qint64 opened = timer.elapsed();
        for (const auto& result : apps[0]->runs()[0]->keywords()) {
            checksum += result->intent() + result->text().size() + result->serpJSON().size();
            ++read;
        }
        std::printf("reopen, %lld apps and %lld runs listed: %lld ms\n", qint64(apps.size()),
                    qint64(runs), opened);
        std::printf("first screen ready (%lld results of one run read): %lld ms, "
                    "peak RSS %ld MB\n",
                    qint64(read), qint64(timer.elapsed()), peakRssMegabytes());
        QElapsedTimer all;
        all.start();
        const qsizetype total = context.count<KeywordResult>();
        std::printf("every result read afterwards (%lld): %lld ms\n", qint64(total),
                    qint64(all.elapsed()));
        // Untimed: the rows the screens show must carry the top results the store was written
        // with, or no figure above has exercised them.
        if (!topResultsReadBack(*apps[0]->runs()[0])) {
            std::printf("store: FAILED, the first run's rows read back without their top "
                        "results\n");
            return 1;
        }
    }
    std::printf("including closing the store: %lld ms (checksum %.0f)\n", qint64(timer.elapsed()),
                checksum);
    std::printf("peak RSS with every result read: %ld MB\n", peakRssMegabytes());
    return 0;
}

// The same rows through Python's sqlite3 module, as a yardstick for the reading itself.
void pythonPeer(const QString& path) {
    const QString script = QStringLiteral(
        "import sqlite3, sys, time\n"
        "t = time.perf_counter()\n"
        "db = sqlite3.connect(sys.argv[1])\n"
        "run = db.execute('SELECT MIN(run) FROM KeywordResult').fetchone()[0]\n"
        "rows = db.execute('SELECT * FROM KeywordResult WHERE run = ? ORDER BY _pk', (run,))"
        ".fetchall()\n"
        "print('python sqlite3, one run (%d rows): %.0f ms' % (len(rows), "
        "(time.perf_counter() - t) * 1000))\n"
        "t = time.perf_counter()\n"
        "rows = db.execute('SELECT * FROM KeywordResult').fetchall()\n"
        "print('python sqlite3, every result (%d rows): %.0f ms' % (len(rows), "
        "(time.perf_counter() - t) * 1000))\n");
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(120'000)) {
        std::printf("python3 peer did not run\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        return measure(QString::fromLocal8Bit(argv[1]));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Vantora.store"));
    QElapsedTimer timer;
    timer.start();
    const int built = vantora::bench::LargeStore().build(path);
    std::printf("built %d results in %lld ms\n", built, qint64(timer.elapsed()));
    std::fflush(stdout);
    // A fresh process, so the figures hold no trace of building.
    for (int round = 0; round < 2; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {path});
        if (!child.waitForFinished(300'000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            return 1;
        }
    }
    pythonPeer(path);
    return 0;
}
