// Downloaded analytics report files turned into daily figures and finance data. The input holds
// one or more files separated by NUL bytes (up to a few; the last holds the rest); the first byte
// picks the report of the first file. Every file is read from memory.
#include "FuzzInput.h"
#include "reports/FinanceData.h"
#include "reports/ReportAggregator.h"

using namespace vantora;

namespace {

// More files only repeat what a few already reach, at a cost per file.
constexpr qsizetype kMostFiles = 8;

const QStringList reports = {
    QStringLiteral("App Store Discovery and Engagement Standard"),
    QStringLiteral("App Downloads Standard"),
    QStringLiteral("App Store Purchases Standard"),
    QStringLiteral("App Store Subscription Event Report Standard"),
    QStringLiteral("App Store Subscription State Report Standard"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto selected = fuzz::select(data, size, reports.size());
    const unsigned choice = selected.choice;
    const QByteArray& input = selected.input;
    QList<ReportAggregator::File> files;
    QList<QByteArray> texts = input.split('\0');
    while (texts.size() > kMostFiles) {
        texts[kMostFiles - 1] += '\0' + texts.takeAt(kMostFiles);
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString report = reports.at((choice + i) % reports.size());
        const QString day = QStringLiteral("2024-01-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'));
        const QString access = i % 2 == 0 ? QStringLiteral("ONGOING")
                                          : QStringLiteral("ONE_TIME_SNAPSHOT");
        files.append({report, day, access, QString::fromUtf8(texts.at(i))});
    }
    (void)ReportAggregator::aggregate(files);
    (void)FinanceData::fromReports(files);
    return 0;
}
