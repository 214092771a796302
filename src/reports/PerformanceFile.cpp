#include "reports/PerformanceFile.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/ReferenceDate.h"
#include "platform/UsableCores.h"
#include "reports/DailyMetricJsonRows.h"
#include "reports/JsonRowsText.h"

namespace vantora {

QByteArray PerformanceFile::toJson() const {
    QJsonArray rows;
    for (const DailyMetric& metric : metrics) {
        rows.append(metric.toJson());
    }
    QJsonObject object{
        {QStringLiteral("builtAt"), ReferenceDate::secondsSinceReference(builtAt)},
        {QStringLiteral("pending"), QJsonArray::fromStringList(pending)},
        {QStringLiteral("metrics"), rows},
    };
    if (finance) {
        object.insert(QStringLiteral("finance"), finance->toJson());
    }
    return JsonWriter::write(object);
}

namespace {

// Below this size a file reads at once faster than threads start.
constexpr qsizetype kPerformanceFileSplitBytes = 4 * 1024 * 1024;

void performanceFileReadRows(const QJsonArray& rows, QList<DailyMetric>& metrics) {
    metrics.reserve(metrics.size() + rows.size());
    for (const QJsonValue& row : rows) {
        metrics.append(
            DailyMetric::fromJson(decodeObject(row, QStringLiteral("the element of \"metrics\""))));
    }
}

PerformanceFile performanceFileFrom(const QJsonObject& object, QList<DailyMetric> metrics) {
    PerformanceFile file;
    file.builtAt = ReferenceDate::dateFromReferenceSeconds(
        requireDouble(object, QStringLiteral("builtAt")), QStringLiteral("builtAt"));
    file.pending = decodeStringList(requireValue(object, QStringLiteral("pending")),
                                    QStringLiteral("pending"));
    performanceFileReadRows(requireArray(object, QStringLiteral("metrics")), metrics);
    file.metrics = std::move(metrics);
    if (hasValue(object, QStringLiteral("finance"))) {
        file.finance = FinanceData::fromJson(
            decodeObject(object.value(QStringLiteral("finance")), QStringLiteral("finance")));
    }
    return file;
}

// Reads the file the program wrote straight from its text, the rows of a large one in runs on
// several threads; gives nothing when any part is not in the form it writes, so that the whole
// reading can read it or name the first fault as it always has.
std::optional<PerformanceFile> performanceFileDirect(const QByteArray& json) {
    const int threads = json.size() < kPerformanceFileSplitBytes
                            ? 1
                            : std::clamp(usableCores(), 1, 8);
    std::optional<JsonRowsText> text =
        JsonRowsText::split(json, QByteArrayView("metrics"), threads);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::optional<QList<DailyMetric>>> read(size_t(text->runs.size()));
    std::vector<std::exception_ptr> failures(read.size());
    const auto readRun = [&text, &read, &failures](qsizetype index) {
        try {
            read[size_t(index)] = DailyMetricJsonRows::read(text->runs[index]);
        } catch (...) {
            // Out of memory, say: goes to the caller once every thread has ended.
            failures[size_t(index)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (qsizetype index = 1; index < text->runs.size(); ++index) {
        workers.emplace_back(readRun, index);
    }
    if (!text->runs.isEmpty()) {
        readRun(0);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    qsizetype total = 0;
    for (const auto& run : read) {
        if (!run) {
            return std::nullopt;
        }
        total += run->size();
    }
    QList<DailyMetric> metrics = read.empty() ? QList<DailyMetric>() : std::move(*read.front());
    metrics.reserve(total);
    for (size_t index = 1; index < read.size(); ++index) {
        metrics.append(std::move(*read[index]));
        read[index].reset();
    }
    try {
        return performanceFileFrom(parseJsonObject(text->rest), std::move(metrics));
    } catch (const Error&) {
        // The rest of the file is at fault; the whole reading says how.
        return std::nullopt;
    }
}

} // namespace

PerformanceFile PerformanceFile::fromJson(const QByteArray& json) {
    if (std::optional<PerformanceFile> file = performanceFileDirect(json)) {
        return std::move(*file);
    }
    return performanceFileFrom(parseJsonObject(json), {});
}

} // namespace vantora
