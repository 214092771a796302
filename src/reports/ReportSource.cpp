/*
 * Reads the files of one report in version order and hands their rows to two callbacks. Every
 * version's rows are passed on, so a caller that wants one version per day must itself remember
 * which version first held that day.
 */
#include "reports/ReportSource.h"

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QFile>

#include "platform/FileWriting.h"

#include "reports/TabSeparatedReader.h"

namespace vantora {

// "2024-05-01" gives "2024-05-01#1" for ONGOING and "2024-05-01#0" otherwise; comparing these as
// text orders by time only while dates are written year first.
QString ReportSource::versionKey() const {
    return processingDate + (access == u"ONGOING" ? QStringLiteral("#1") : QStringLiteral("#0"));
}

std::unique_ptr<QIODevice> ReportSource::open() const {
    // Null and empty differ here: an empty but non-null array opens as an empty buffer, and the
    // path is not used.
    if (!bytes.isNull()) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    // The reader keeps its own buffer; a second one in QFile would only copy.
    return openRegularFile(path, QIODevice::Unbuffered);
}

void readReport(const QList<ReportSource>& sources, const QString& report,
                const ReportHeaderReader& header, const ReportRowReader& row) {
    std::vector<const ReportSource*> files;
    for (const ReportSource& source : sources) {
        if (source.report == report) {
            files.push_back(&source);
        }
    }
    // Latest version first, so that the first version to hold a day is the one that wins it.
    std::stable_sort(files.begin(), files.end(), [](const ReportSource* a, const ReportSource* b) {
        return b->versionKey() < a->versionKey();
    });
    // One array serves every row, so a row callback must not keep the pointer it is given.
    std::vector<QByteArrayView> fields;
    for (const ReportSource* file : files) {
        const ReportSource& source = *file;
        const std::unique_ptr<QIODevice> device = source.open();
        if (!device) {
            continue;
        }
        TabSeparatedReader reader(*device);
        QByteArrayView line;
        if (!reader.next(line)) {
            continue;
        }
        const qsizetype wanted =
            std::min(header(TabSeparatedReader::header(line), source), TabSeparatedReader::mostFields);
        if (wanted <= 0) {
            continue;
        }
        fields.resize(size_t(wanted));
        while (reader.next(line)) {
            row(fields.data(), TabSeparatedReader::split(line, fields.data(), wanted));
        }
    }
}

} // namespace vantora
