// Times what the user waits for when the program starts on a large store: the store reopened,
// the apps and their runs listed and one run's results read for the first screen. The goal is
// 400 ms and 250 MB at 150,000 results; Python's sqlite3 reading the same rows is the peer.
//
//   bench_store            builds a store in a temporary folder, then measures it in a child
//   bench_store PATH       measures the store at PATH (the child's part)
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace {

using namespace vantora;

// The high-water mark of this process image; getrusage would also count the parent that
// built the store, as Linux carries it across fork and exec.
long peakRssMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
        }
    }
    return -1;
}

constexpr int kApps = 3;
constexpr int kRunsPerApp = 2;
constexpr int kResultsPerRun = 25'000;

// A result about as large as a real one: ten search results and two probability maps.
std::shared_ptr<KeywordResult> makeResult(int index) {
    auto result = std::make_shared<KeywordResult>();
    result->setId(QUuid::createUuid());
    result->setText(QStringLiteral("habit tracker search %1").arg(index));
    result->setSource(QStringLiteral("seed"));
    result->setOriginsJSON(QByteArrayLiteral("[\"seed\",\"suggest\"]"));
    result->setIntent(0.5 + (index % 50) / 100.0);
    result->setSerpFit(0.4);
    result->setRealism(0.7);
    result->setRealismProbsJSON(QByteArrayLiteral("{\"high\":0.7,\"low\":0.1,\"medium\":0.2}"));
    result->setRealismConfidence(0.8);
    result->setKind(QStringLiteral("same_kind"));
    result->setKindProbsJSON(
        QByteArrayLiteral("{\"competitor_or_brand\":0.1,\"same_kind\":0.8,\"unrelated\":0.1}"));
    result->setKindConfidence(0.9);
    QByteArray serp = "[";
    for (int i = 0; i < 10; ++i) {
        serp += QStringLiteral("%1{\"app_id\":\"%2\",\"name\":\"Habit App %3\",\"seller\":\"Maker "
                               "%3\",\"rating\":4.6,\"ratings\":12345}")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(100000 + i)
                    .arg(i)
                    .toUtf8();
    }
    result->setSerpJSON(serp + "]");
    result->setInputTokens(420);
    return result;
}

void build(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    auto store = ModelContainer::open(Schema::current(), path);
    auto& context = store->mainContext();
    context.setAutosaveEnabled(false);
    int index = 0;
    for (int a = 0; a < kApps; ++a) {
        auto app = std::make_shared<TrackedApp>(
            QString::number(1000 + a), QStringLiteral("App %1").arg(a), QStringLiteral("Maker"),
            QStringLiteral("us"), QStringLiteral("Tracks habits"), QStringLiteral("Subtitle"),
            QStringLiteral("https://apps.apple.com/app/id%1").arg(1000 + a), std::nullopt);
        context.insert(app);
        for (int r = 0; r < kRunsPerApp; ++r) {
            auto run = std::make_shared<AnalysisRun>();
            run->setId(QUuid::createUuid());
            run->setCreatedAt(QDateTime::currentDateTimeUtc());
            run->setStorefront(QStringLiteral("us"));
            run->setMetaJSON(QByteArrayLiteral("{}"));
            run->setListingJSON(QByteArrayLiteral("{}"));
            app->appendRun(run);
            for (int k = 0; k < kResultsPerRun; ++k) {
                run->appendKeyword(makeResult(index++));
            }
        }
    }
    context.save();
    std::printf("built %d results in %lld ms\n", index, qint64(timer.elapsed()));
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
    build(path);
    std::fflush(stdout);
    // A fresh process, so the figures hold no trace of building.
    for (int round = 0; round < 2; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {path});
        child.waitForFinished(300'000);
    }
    pythonPeer(path);
    return 0;
}
