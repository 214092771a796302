// Times the unpacking of a large gzip file, made by `gzip` itself, against `gzip -dc`, in five
// rounds that each time both. The program unpacks only as report sync does, handing the output
// on in pieces; nothing unpacks a whole file into memory.
// Goal: at least 0.9 times the speed of `gzip -dc`.
#include <chrono>
#include <cstdio>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "platform/Gzip.h"

namespace {

using namespace vantora;

// About 100 MiB of report-like text.
QByteArray reportText() {
    QByteArray text = "Date\tTerritory\tSource Type\tEvent\tCounts\n";
    const char* territories[] = {"US", "DE", "FR", "GB", "JP", "IT", "ES", "CA"};
    const char* sources[] = {"App Store Search", "App Store Browse", "App Referrer"};
    quint64 state = 7;
    text.reserve(105 << 20);
    while (text.size() < (100 << 20)) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto r = quint32(state >> 33);
        text += "2025-03-";
        text += QByteArray::number(10 + r % 20) + '\t' + territories[r % 8] + '\t' +
                sources[(r >> 3) % 3] + "\tImpression\t" + QByteArray::number(r % 100000) + '\n';
    }
    return text;
}

} // namespace

int main() {
    QTemporaryDir folder;
    const QString plainPath = folder.filePath(QStringLiteral("report.tsv"));
    const QString packedPath = plainPath + QStringLiteral(".gz");
    const QByteArray text = reportText();
    {
        QFile plain(plainPath);
        if (!plain.open(QIODevice::WriteOnly) || plain.write(text) != text.size()) {
            return 1;
        }
    }
    if (bench::programSeconds(QStringLiteral("gzip"), {QStringLiteral("-k"), plainPath}) < 0) {
        return 1;
    }
    QFile packedFile(packedPath);
    if (!packedFile.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QByteArray packed = packedFile.readAll();
    std::printf("GzipBench: %.1f MiB packed by gzip to %.1f MiB\n", bench::mebibytes(text.size()),
                bench::mebibytes(packed.size()));

    constexpr int kRounds = 5;
    const auto seconds = [](const auto& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Both sides read the packed file and unpack it whole; ours hands its output on, as
    // `gzip -dc` writes its own away. The output is checked outside the timing.
    const auto readPacked = [&packedPath] {
        QFile file(packedPath);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    std::vector<double> gzipSeconds, streamedRatio;
    qint64 streamedBytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double gzip =
            bench::programSeconds(QStringLiteral("gzip"), {QStringLiteral("-dc"), packedPath});
        const double streamed = seconds([&] {
            streamedBytes =
                Gzip::gunzip(readPacked(), Gzip::defaultLimit, [](const char*, qsizetype) {});
        });
        gzipSeconds.push_back(gzip);
        streamedRatio.push_back(gzip / streamed);
    }
    // The pieces, laid side by side, are the original text.
    qsizetype at = 0;
    bool same = true;
    Gzip::gunzip(packed, Gzip::defaultLimit, [&](const char* bytes, qsizetype length) {
        same = same && at + length <= text.size() &&
               QByteArrayView(bytes, length) == QByteArrayView(text).sliced(at, length);
        at += length;
    });
    const qint64 rise = bench::peakRiseBytes([&] {
        Gzip::gunzip(packed, Gzip::defaultLimit, [](const char*, qsizetype) {});
    });

    bench::printSpread("gzip -dc, seconds", gzipSeconds, "", 3);
    bench::printSpread("streamed, x gzip -dc", streamedRatio, "(goal >= 0.9x)");
    std::printf("  output %s\n", same ? "identical" : "DIFFERENT");
    std::printf("  peak rise streamed %.1f MiB for %.1f MiB of output\n", bench::mebibytes(rise),
                bench::mebibytes(streamedBytes));
    return same && streamedBytes == text.size() ? 0 : 1;
}
