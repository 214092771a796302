#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/JsonDecode.h"
#include "reports/PerformanceFile.h"

namespace vantora {
namespace {

PerformanceFile sample() {
    DailyMetric row{"2026-02-27", "us", DiscoverySource::search};
    row.impressions = 120;
    row.proceeds = 13.98;
    FinanceData finance;
    finance.sales.append(SalesDay{"2026-02-27", "Pro", "us", 2, 13.98, 19.98});
    return {QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0, 500), Qt::UTC),
            {"App Downloads Standard"},
            {row},
            finance};
}

TEST(PerformanceFileTest, ReadsBackWhatItWrote) {
    const PerformanceFile file = sample();
    const QJsonObject written = QJsonDocument::fromJson(file.toJson()).object();
    // Seconds since 2001-01-01 UTC, fractions kept.
    EXPECT_DOUBLE_EQ(written.value("builtAt").toDouble(), 794059200.5);
    EXPECT_EQ(PerformanceFile::fromJson(file.toJson()), file);

    PerformanceFile withoutFinance = file;
    withoutFinance.finance.reset();
    EXPECT_FALSE(QJsonDocument::fromJson(withoutFinance.toJson()).object().contains("finance"));
    EXPECT_EQ(PerformanceFile::fromJson(withoutFinance.toJson()), withoutFinance);
}

TEST(PerformanceFileTest, AFileMissingARequiredPartIsUnreadableAsAWhole) {
    const QJsonObject whole = QJsonDocument::fromJson(sample().toJson()).object();
    QJsonObject nullFinance = whole;
    nullFinance.insert("finance", QJsonValue::Null);
    EXPECT_FALSE(
        PerformanceFile::fromJson(QJsonDocument(nullFinance).toJson()).finance.has_value());

    for (const char* key : {"builtAt", "pending", "metrics"}) {
        QJsonObject missing = whole;
        missing.remove(key);
        EXPECT_THROW(PerformanceFile::fromJson(QJsonDocument(missing).toJson()), DecodingError)
            << key;
    }
    QJsonObject badRow = whole;
    badRow.insert("metrics", QJsonArray{QJsonObject{{"date", "2026-02-27"}}});
    EXPECT_THROW(PerformanceFile::fromJson(QJsonDocument(badRow).toJson()), DecodingError);
}

} // namespace
} // namespace vantora
