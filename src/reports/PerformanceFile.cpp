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

// Reads the rows of a large file in runs on several threads; gives nothing when any part does
// not read, so that the whole reading can name the first fault as it always has.
std::optional<PerformanceFile> performanceFileInParallel(const QByteArray& json) {
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1U, 8U));
    if (json.size() < kPerformanceFileSplitBytes || threads < 2) {
        return std::nullopt;
    }
    std::optional<JsonRowsText> text =
        JsonRowsText::split(json, QByteArrayView("metrics"), threads);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::optional<QList<DailyMetric>>> read(text->runs.size());
    std::vector<std::exception_ptr> failures(text->runs.size());
    const auto readRun = [&text, &read, &failures](qsizetype index) {
        try {
            // Read at the depth the rows have in the whole file, so that the parser's limit on
            // nesting falls alike.
            const QJsonObject holder =
                parseJsonObject("{\"metrics\":" + text->runs[index] + '}');
            QList<DailyMetric> metrics;
            performanceFileReadRows(holder.value(QStringLiteral("metrics")).toArray(), metrics);
            read[size_t(index)] = std::move(metrics);
        } catch (const Error&) {
            // Left empty: the whole file is then read at once to report the fault.
        } catch (...) {
            // Anything else (out of memory) goes to the caller once every thread has ended.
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
    QList<DailyMetric> metrics;
    metrics.reserve(total);
    for (auto& run : read) {
        metrics.append(std::move(*run));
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
    if (std::optional<PerformanceFile> file = performanceFileInParallel(json)) {
        return std::move(*file);
    }
    return performanceFileFrom(parseJsonObject(json), {});
}

} // namespace vantora
