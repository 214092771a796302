#include "reports/DailyMetric.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/TextForms.h"

namespace vantora {

QJsonObject DailyMetric::toJson() const {
    return QJsonObject{
        {QStringLiteral("date"), date},
        {QStringLiteral("territory"), territory},
        {QStringLiteral("source"), rawValue(source)},
        {QStringLiteral("impressions"), impressions},
        {QStringLiteral("pageViews"), pageViews},
        {QStringLiteral("firstDownloads"), firstDownloads},
        {QStringLiteral("redownloads"), redownloads},
        {QStringLiteral("proceeds"), proceeds},
        {QStringLiteral("purchases"), purchases},
        {QStringLiteral("payers"), payers},
        {QStringLiteral("newPayers"), newPayers},
        {QStringLiteral("newProceeds"), newProceeds},
        {QStringLiteral("trialStarts"), trialStarts},
        {QStringLiteral("trialConversions"), trialConversions},
        {QStringLiteral("paidStarts"), paidStarts},
    };
}

DailyMetric DailyMetric::fromJson(const QJsonObject& object) {
    const QString sourceText = requireString(object, QStringLiteral("source"));
    const auto decodedSource = discoverySourceFromRawValue(sourceText);
    if (!decodedSource) {
        throw DecodingError(QStringLiteral("Unknown discovery source \"%1\".").arg(sourceText));
    }
    const auto count = [&object](const char* key) {
        return requireInt(object, QLatin1String(key));
    };
    return DailyMetric{
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("territory")),
        *decodedSource,
        count("impressions"),
        count("pageViews"),
        count("firstDownloads"),
        count("redownloads"),
        requireDouble(object, QStringLiteral("proceeds")),
        count("purchases"),
        count("payers"),
        count("newPayers"),
        requireDouble(object, QStringLiteral("newProceeds")),
        count("trialStarts"),
        count("trialConversions"),
        count("paidStarts"),
    };
}

size_t qHash(const DailyMetric::Key& key, size_t seed) {
    return qHashMulti(seed, key.date, key.territory, key.source);
}

size_t qHash(const DailyMetric& metric, size_t seed) {
    seed =
        qHashMulti(seed, metric.key(), metric.impressions, metric.pageViews, metric.firstDownloads,
                   metric.redownloads, metric.purchases, metric.payers, metric.newPayers,
                   metric.trialStarts, metric.trialConversions, metric.paidStarts);
    seed = ValueHashing::combine(seed, metric.proceeds);
    return ValueHashing::combine(seed, metric.newProceeds);
}

bool dailyMetricLess(const DailyMetric& a, const DailyMetric& b) {
    if (const int byDate = TextForms::compareCodePoints(a.date, b.date)) {
        return byDate < 0;
    }
    if (const int byTerritory = TextForms::compareCodePoints(a.territory, b.territory)) {
        return byTerritory < 0;
    }
    return TextForms::codePointLess(rawValue(a.source), rawValue(b.source));
}

} // namespace vantora
