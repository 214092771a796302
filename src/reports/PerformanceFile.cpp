#include "reports/PerformanceFile.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/ReferenceDate.h"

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

PerformanceFile PerformanceFile::fromJson(const QByteArray& json) {
    const QJsonObject object = parseJsonObject(json);
    PerformanceFile file;
    file.builtAt = ReferenceDate::dateFromReferenceSeconds(
        requireDouble(object, QStringLiteral("builtAt")), QStringLiteral("builtAt"));
    file.pending = decodeStringList(requireValue(object, QStringLiteral("pending")),
                                    QStringLiteral("pending"));
    for (const QJsonValue& row : requireArray(object, QStringLiteral("metrics"))) {
        file.metrics.append(
            DailyMetric::fromJson(decodeObject(row, QStringLiteral("the element of \"metrics\""))));
    }
    if (hasValue(object, QStringLiteral("finance"))) {
        file.finance = FinanceData::fromJson(
            decodeObject(object.value(QStringLiteral("finance")), QStringLiteral("finance")));
    }
    return file;
}

} // namespace vantora
