// Times the unpacking of a large gzip file, made by `gzip` itself, against `gzip -dc`.
// Goal: at least 0.9 times the speed of `gzip -dc`.
#include <cstdio>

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

    double gzip = bench::programSeconds(QStringLiteral("gzip"), {QStringLiteral("-dc"), packedPath});
    for (int i = 0; i < 4; ++i) {
        gzip = std::min(gzip, bench::programSeconds(QStringLiteral("gzip"),
                                                    {QStringLiteral("-dc"), packedPath}));
    }
    // Both read the packed file and unpack it whole; the output is checked outside the timing.
    QByteArray unpacked;
    const double inMemory = bench::bestSeconds(5, [&] {
        unpacked = QByteArray();
        QFile file(packedPath);
        file.open(QIODevice::ReadOnly);
        unpacked = Gzip::gunzip(file.readAll());
    });
    const bool same = unpacked == text;
    unpacked = QByteArray();
    qint64 streamedBytes = 0;
    const double streamed = bench::bestSeconds(5, [&] {
        streamedBytes = Gzip::gunzip(packed, Gzip::defaultLimit,
                                     [](const char*, qsizetype) {});
    });
    const qint64 rise = bench::peakRiseBytes([&] { Gzip::gunzip(packed); });

    std::printf("  gzip -dc          %.3f s\n", gzip);
    std::printf("  ours, to memory   %.3f s  ratio %.2fx (goal >= 0.9x), output %s\n", inMemory,
                gzip / inMemory, same ? "identical" : "DIFFERENT");
    std::printf("  ours, streamed    %.3f s  ratio %.2fx, %.1f MiB\n", streamed, gzip / streamed,
                bench::mebibytes(streamedBytes));
    std::printf("  peak rise to memory %.1f MiB = %.2fx the output\n", bench::mebibytes(rise),
                double(rise) / double(text.size()));
    return same && streamedBytes == text.size() ? 0 : 1;
}
