/*
 * Converts a row of figures to and from JSON, and supplies the hashes and the ordering used for
 * sets, maps and sorted lists of rows. Reading goes through small local readers that take a value
 * directly when its kind fits and hand anything else to the general require functions, which word
 * the error. A row is returned only once each member has been read, so a failure leaves no
 * half-filled row behind. Hashing and ordering both start from date, territory and source; only
 * the hash of a whole row goes on to the figures.
 */
#include "reports/DailyMetric.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/TextForms.h"

namespace vantora {

// QJsonObject keeps its keys sorted, so the order of this list does not show in the written text.
// The key texts do: they must match the ones fromJson asks for and kKeyNames in
// DailyMetricJsonRows.cpp, whose reader accepts exactly this set.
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

namespace {

// A figures file holds hundreds of thousands of rows, so the usual readers, which word their
// message before they know it is needed, run only for a value that is missing or of the wrong
// kind; they then fail exactly as they always do.
QString dailyMetricString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : requireString(object, key);
}

double dailyMetricDouble(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : requireDouble(object, key);
}

qint64 dailyMetricInt(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        // toInteger gives 0 for a number that is not whole, and the comparison catches that: 3.0
        // becomes 3 and matches, while 2.5 becomes 0, differs and goes on to requireInt.
        const qint64 integer = value.toInteger();
        if (static_cast<double>(integer) == value.toDouble()) {
            return integer;
        }
    }
    return requireInt(object, key);
}

} // namespace

DailyMetric DailyMetric::fromJson(const QJsonObject& object) {
    static const QString sourceKey = QStringLiteral("source");
    static const QString dateKey = QStringLiteral("date");
    static const QString territoryKey = QStringLiteral("territory");
    // Counts only, so the indexes skip the two amounts: purchases is index 4 although proceeds is
    // read between it and redownloads at index 3. Inserting a name in the middle shifts the
    // indexes used below.
    static const QString countKeys[] = {
        QStringLiteral("impressions"),     QStringLiteral("pageViews"),
        QStringLiteral("firstDownloads"),  QStringLiteral("redownloads"),
        QStringLiteral("purchases"),       QStringLiteral("payers"),
        QStringLiteral("newPayers"),       QStringLiteral("trialStarts"),
        QStringLiteral("trialConversions"), QStringLiteral("paidStarts")};
    static const QString proceedsKey = QStringLiteral("proceeds");
    static const QString newProceedsKey = QStringLiteral("newProceeds");

    // The source is decoded ahead of the other members, so an unknown source is reported even when
    // the date is missing as well.
    const QString sourceText = dailyMetricString(object, sourceKey);
    const auto decodedSource = discoverySourceFromRawValue(sourceText);
    if (!decodedSource) {
        throw DecodingError(QStringLiteral("Unknown discovery source \"%1\".").arg(sourceText));
    }
    // Members are read in the order they are declared, so the first bad key is the one named.
    DailyMetric metric;
    metric.date = dailyMetricString(object, dateKey);
    metric.territory = dailyMetricString(object, territoryKey);
    metric.source = *decodedSource;
    metric.impressions = dailyMetricInt(object, countKeys[0]);
    metric.pageViews = dailyMetricInt(object, countKeys[1]);
    metric.firstDownloads = dailyMetricInt(object, countKeys[2]);
    metric.redownloads = dailyMetricInt(object, countKeys[3]);
    metric.proceeds = dailyMetricDouble(object, proceedsKey);
    metric.purchases = dailyMetricInt(object, countKeys[4]);
    metric.payers = dailyMetricInt(object, countKeys[5]);
    metric.newPayers = dailyMetricInt(object, countKeys[6]);
    metric.newProceeds = dailyMetricDouble(object, newProceedsKey);
    metric.trialStarts = dailyMetricInt(object, countKeys[7]);
    metric.trialConversions = dailyMetricInt(object, countKeys[8]);
    metric.paidStarts = dailyMetricInt(object, countKeys[9]);
    return metric;
}

size_t qHash(const DailyMetric::Key& key, size_t seed) {
    return qHashMulti(seed, key.date, key.territory, key.source);
}

size_t qHash(const DailyMetric& metric, size_t seed) {
    // The result of each step seeds the next, so the two amounts, which go through ValueHashing,
    // still depend on the key and the counts hashed before them.
    seed =
        qHashMulti(seed, metric.key(), metric.impressions, metric.pageViews, metric.firstDownloads,
                   metric.redownloads, metric.purchases, metric.payers, metric.newPayers,
                   metric.trialStarts, metric.trialConversions, metric.paidStarts);
    seed = ValueHashing::combine(seed, metric.proceeds);
    return ValueHashing::combine(seed, metric.newProceeds);
}

bool dailyMetricLess(const DailyMetric& a, const DailyMetric& b) {
    // A non-zero comparison decides at once; zero means equal and passes the decision to the next
    // field. Zero-padded dates sort by time as plain text, so "2024-01-09" comes before
    // "2024-01-10". Figures take no part: two rows with the same key are equivalent here even if
    // their figures differ.
    if (const int byDate = TextForms::compareCodePoints(a.date, b.date)) {
        return byDate < 0;
    }
    if (const int byTerritory = TextForms::compareCodePoints(a.territory, b.territory)) {
        return byTerritory < 0;
    }
    return TextForms::codePointLess(rawValue(a.source), rawValue(b.source));
}

} // namespace vantora
