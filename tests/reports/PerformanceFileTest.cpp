/*
 * Writes performance files to JSON, reads them back and checks that nothing changes and that
 * damaged files are refused. Finance data is the one part that may be absent; a missing date, list
 * or row field makes the whole read throw. The last test does the same with a file large enough to
 * be read in parallel, where the error must not depend on which thread meets a fault first.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/JsonDecode.h"
#include "reports/PerformanceFile.h"

namespace vantora {
namespace {

// The half second in the time shows whether fractions survive, and the totals not set here take
// part with their defaults.
PerformanceFile sample() {
    DailyMetric row{{"2026-02-27", "us", DiscoverySource::search}};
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
    // Absent finance data is left out of the file instead of being written as null. Reading
    // accepts both forms.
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
    // One incomplete row fails the whole file; it is not skipped, as that would quietly lower the
    // sums.
    QJsonObject badRow = whole;
    badRow.insert("metrics", QJsonArray{QJsonObject{{"date", "2026-02-27"}}});
    EXPECT_THROW(PerformanceFile::fromJson(QJsonDocument(badRow).toJson()), DecodingError);
}

// Large files are read in runs on several threads; they read the same and fail the same.
TEST(PerformanceFileTest, ALargeFileReadsAsOneAndNamesItsFirstFault) {
    PerformanceFile file = sample();
    const DailyMetric first = file.metrics.first();
    // Impressions hold the index, so a lost, doubled or moved row breaks the comparison below.
    // Dividing by 7 gives doubles with long fractions, which must come back exactly.
    for (int index = 0; index < 30000; ++index) {
        DailyMetric row = first;
        row.territory = index % 2 ? QStringLiteral("de") : QStringLiteral("us");
        row.impressions = index;
        row.proceeds = index / 7.0;
        file.metrics.append(row);
    }
    const QByteArray json = file.toJson();
    // Keeps this a test of large files: if the written form became much shorter, the comparison
    // could pass without the parallel path being used.
    ASSERT_GT(json.size(), 4 * 1024 * 1024);
    EXPECT_EQ(PerformanceFile::fromJson(json), file);

    QJsonObject whole = QJsonDocument::fromJson(json).object();
    QJsonArray rows = whole.value("metrics").toArray();
    // Rows 20000 and 25000 are broken in different ways, a missing field and a fraction where a
    // count belongs. The error must name the earlier row's fault, even if the later one is found
    // sooner.
    QJsonObject broken = rows.at(20000).toObject();
    broken.remove("impressions");
    rows.replace(20000, broken);
    broken = rows.at(25000).toObject();
    broken.insert("payers", 0.5);
    rows.replace(25000, broken);
    whole.insert("metrics", rows);
    const struct {
        QJsonObject object;
        const char* message;
    } faults[] = {
        {whole, "Missing value for key \"impressions\"."},
        {[&] {
             // Here the rows are whole and only the date is gone, so the fault lies outside the
             // split list and must still be reported by name.
             QJsonObject noDate = QJsonDocument::fromJson(json).object();
             noDate.remove("builtAt");
             return noDate;
         }(),
         "Missing value for key \"builtAt\"."},
    };
    for (const auto& fault : faults) {
        try {
            PerformanceFile::fromJson(QJsonDocument(fault.object).toJson(QJsonDocument::Compact));
            // Reached only if reading did not throw; without it a file accepted by mistake would
            // pass the test.
            ADD_FAILURE() << fault.message;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(fault.message));
        }
    }
}

} // namespace
} // namespace vantora
