/*
 * Checks how report texts become daily metrics keyed by date, territory and source. The tests
 * build small tab-separated files in memory, each with a report name, a processing date and an
 * access type, hand them to the aggregator and compare the metrics that come back. Together they
 * fix which version of a report supplies a day, how number fields are read, how records of several
 * reports add into one metric, and that sums stop at the 64-bit limit. One test writes files to
 * disk first, to show that both ways in give the same result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <limits>

#include <QDir>
#include <QFile>

#include "platform/FileWriting.h"
#include "reports/ReportAggregator.h"
#include "support/TestHome.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

const char* const discoveryName = "App Store Discovery and Engagement Standard";
const char* const downloads = "App Downloads Standard";
const char* const purchases = "App Store Purchases Standard";
const char* const events = "App Store Subscription Event Report Standard";
const char* const states = "App Store Subscription State Report Standard";

// Takes the text as bytes because the disk test passes invalid UTF-8, which fromUtf8 turns into
// U+FFFD, just as the reading from disk is expected to do.
ReportAggregator::File file(const char* report, const char* processingDate, const char* access,
                            const QByteArray& text) {
    return ReportAggregator::File{q(report), q(processingDate), q(access),
                                  QString::fromUtf8(text)};
}

// The impressions of each metric row as "date territory=count", sorted, to tell which version
// won.
QStringList impressionsByDate(const QList<DailyMetric>& metrics) {
    QStringList seen;
    for (const DailyMetric& metric : metrics) {
        seen.append(metric.date + u' ' + metric.territory + u'=' +
                    QString::number(metric.impressions));
    }
    seen.sort();
    return seen;
}

// A version is a processing date plus an access type, and it is chosen separately for each report
// and each day. Adding two versions of the same day would count its impressions twice.
TEST(ReportAggregatorTest, EachDayComesFromOneVersionOfItsReport) {
    const char* const header = "Date\tTerritory\tEvent\tUnique Counts\n";
    const auto text = [&](const char* rows) { return QByteArray(header) + rows; };
    // For 2025-02-28 the version of 03-02 beats that of 03-01, so the 2 is dropped while 3 and 4
    // both stay. For 2025-03-01 two versions share a processing date and ONGOING wins over
    // ONE_TIME, so the 5 is dropped. The row with 6 has no date and counts nowhere.
    const QList<ReportAggregator::File> files = {
        file(discoveryName, "2025-03-01", "ONGOING",
             text("2025-02-27\tUS\tImpression\t1\n2025-02-28\tUS\tImpression\t2\n")),
        file(discoveryName, "2025-03-02", "ONE", text("2025-02-28\tUS\tImpression\t3\n")),
        // Files sharing a version all count.
        file(discoveryName, "2025-03-02", "ONE", text("2025-02-28\tDE\tImpression\t4\n")),
        file(downloads, "2025-03-09", "ONGOING", "Date\tTerritory\tCounts\n2025-02-27\tUS\t9\n"),
        file(discoveryName, "2025-03-03", "ONE_TIME",
             text("2025-03-01\tUS\tImpression\t5\n\tUS\tImpression\t6\n")),
        // A row without a storefront still claims its day for its version.
        file(discoveryName, "2025-03-03", "ONGOING",
             text("2025-03-01\t\tImpression\t7\n\t\t\n2025-03-01\tFR\tImpression\t8\n")),
        file(discoveryName, "2025-03-04", "ONE", text("2025-03-02\t\tImpression\t7\n")),
    };
    // The downloads file was processed last, on 03-09, yet 2025-02-27 keeps its one impression,
    // because another report cannot displace a discovery day. 2025-03-02 is absent: its sole row
    // has no territory, so the day is claimed but yields no metric.
    EXPECT_EQ(impressionsByDate(ReportAggregator::aggregate(files)),
              (QStringList{"2025-02-27 us=1", "2025-02-28 de=4",
                           "2025-02-28 us=3", "2025-03-01 fr=8"}));
}

TEST(ReportAggregatorTest, FieldsReadAsWholeCLocaleNumbers) {
    using namespace std::string_view_literals;
    // Each case holds the field, its value as a count and its value as an amount. Counts drop the
    // fraction towards zero, so 3.7 gives 3 and -3.5 gives -3. A field that is not a number from
    // end to end gives 0, which is why "1,200" and "5 " do not read as 1200 and 5. The value 1e300
    // is a valid amount but too large for a count, so the count alone is 0.
    const std::tuple<std::string_view, qint64, double> cases[] = {
        {"12"sv, 12, 12.0},      {"3.7"sv, 3, 3.7},     {"-2"sv, -2, -2.0},  {"-3.5"sv, -3, -3.5},
        {"1,200"sv, 0, 0.0},     {" 5"sv, 0, 0.0},      {"5 "sv, 0, 0.0},    {""sv, 0, 0.0},
        {"1e3"sv, 1000, 1000.0}, {"0x10"sv, 16, 16.0},  {"$5"sv, 0, 0.0},    {"inf"sv, 0, 0.0},
        {"nan"sv, 0, 0.0},       {"1e300"sv, 0, 1e300}, {"12abc"sv, 0, 0.0}, {"-"sv, 0, 0.0},
        {"+7"sv, 7, 7.0},        {"007"sv, 7, 7.0},     {"\v5"sv, 0, 0.0},   {"5\0"sv, 0, 0.0},
        // Past 15 digits a count is read as a double is, and 2^63 is out of range.
        {"9007199254740993"sv, 9007199254740992, 9007199254740992.0},
        {"9223372036854775808"sv, 0, 9223372036854775808.0},
        {"123456789012345"sv, 123456789012345, 123456789012345.0},
    };
    for (const auto& [text, whole, money] : cases) {
        // The length is passed along with the pointer so that the NUL in the "5\0" case reaches
        // the parser. Taken as a C string it would end after the 5 and read as a plain 5.
        const QByteArrayView field(text.data(), qsizetype(text.size()));
        EXPECT_EQ(ReportAggregator::count(field), whole) << text;
        EXPECT_EQ(ReportAggregator::amount(field), money) << text;
    }
}

TEST(ReportAggregatorTest, RecordsAddIntoTheFiguresOfTheirReport) {
    // The rows mix values that count with some that must not: the Tap, Restore and Renewal rows
    // and the impression without a territory leave no trace. "US" with "us" and the two spellings
    // of the search source fall into one metric, so letter case does not split a key. The state
    // report and the unknown report add nothing, hence no metric for fr or it.
    const QList<ReportAggregator::File> files = {
        file(discoveryName, "2025-03-02", "ONGOING",
             "Date\tTerritory\tSource Type\tEvent\tUnique Counts\n"
             "2025-03-01\tUS\tApp Store Search\tImpression\t12\n"
             "2025-03-01\tus\tapp store search\tImpression\t3.7\n"
             "2025-03-01\tUS\tApp Store Search\tPage view\t4\n"
             "2025-03-01\tUS\tApp Store Search\tTap\t100\n"
             "2025-03-01\t\tApp Store Search\tImpression\t100\n"),
        file(downloads, "2025-03-02", "ONGOING",
             "Date\tTerritory\tApp Download Source Type\tDownload Type\tCounts\n"
             "2025-03-01\tUS\tApp Store Search\tFirst-time download\t5\n"
             "2025-03-01\tUS\tApp Store Search\tRedownload\t2\n"
             "2025-03-01\tUS\tApp Store Search\tRestore\t9\n"),
        file(purchases, "2025-03-02", "ONGOING",
             "Date\tTerritory\tSource Type\tProceeds in USD\tPaying Users\tPurchases\t"
             "App Download Date\n"
             "2025-03-01\tUS\tApp Store Search\t4.5\t1\t2\t2025-02-20\n"
             "2025-03-01\tUS\tApp Store Search\t1.25\t3\t4\t\n"),
        file(events, "2025-03-02", "ONGOING",
             "Event Date\tTerritory\tSource Type\tEvent Group\tCounts\n"
             "2025-03-01\tUS\tApp Store Search\tOffer start\t6\n"
             "2025-03-01\tUS\tApp Store Search\tPaid subscription from offer\t2\n"
             "2025-03-01\tUS\tApp Store Search\tPaid subscription start\t1\n"
             "2025-03-01\tUS\tApp Store Search\tRenewal\t50\n"),
        file(states, "2025-03-02", "ONGOING",
             "Date\tTerritory\tSource Type\tCounts\n2025-03-01\tFR\tApp Store Search\t8\n"),
        file("Some Other Report", "2025-03-02", "ONGOING",
             "Date\tTerritory\tCounts\n2025-03-01\tIT\t8\n"),
        file(discoveryName, "2025-03-02", "ONGOING",
             "Date\tTerritory\tSource Type\tEvent\tUnique Counts\n"
             "2025-02-28\tDE\tApp Store Browse\tImpression\t0\n"
             "2025-03-01\tDE\tApp Referrer\tImpression\t1\n"),
    };
    const QList<DailyMetric> metrics = ReportAggregator::aggregate(files);

    // The impressions are 12 plus 3.7 cut to 3. Purchases are 2 + 4, payers 1 + 3 and proceeds 4.5
    // + 1.25. Only the first purchase row has an App Download Date, so it alone feeds newPayers
    // with 1 and newProceeds with 4.5.
    DailyMetric us{{q("2025-03-01"), q("us"), DiscoverySource::search}};
    us.impressions = 15;
    us.pageViews = 4;
    us.firstDownloads = 5;
    us.redownloads = 2;
    us.proceeds = 5.75;
    us.purchases = 6;
    us.payers = 4;
    us.newPayers = 1;
    us.newProceeds = 4.5;
    us.trialStarts = 6;
    us.trialConversions = 2;
    us.paidStarts = 1;
    // A record with a count of 0 still creates its metric, so this one is expected with nothing
    // but its key set.
    DailyMetric browse{{q("2025-02-28"), q("de"), DiscoverySource::browse}};
    DailyMetric referrer{{q("2025-03-01"), q("de"), DiscoverySource::appReferrer}};
    referrer.impressions = 1;
    // The order is part of the check: by date first, then by territory, which puts de before us on
    // 2025-03-01.
    EXPECT_EQ(metrics, (QList<DailyMetric>{browse, referrer, us}));
}

TEST(ReportAggregatorTest, FilesOnDiskReadAsTextsDoAndUnreadableOnesCountNothing) {
    const QString folder = test::TestHome::path() + QStringLiteral("/cache");
    // The space after \xBF also ends the hex escape, which would otherwise take in the D and a of
    // Date. The header must still be recognised after a byte order mark and a space, and the last
    // row must count although no line end follows it.
    const QByteArray text = "\xEF\xBB\xBF Date\tTerritory\tDownload Type\tCounts\r\n"
                            "2025-02-28\t\xff\tRedownload\t2\r\n"
                            "2025-02-28\tUS\tFirst-time download\t5";
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/a.tsv"), text));
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/none.tsv"), QByteArray()));
    // Besides the good file there is an empty one, a path that does not exist and a folder. These
    // three have later processing dates, so they would win any day they claimed; having no rows,
    // they claim none.
    const QList<ReportAggregator::Location> locations = {
        {q(downloads), folder + QStringLiteral("/a.tsv"), q("2025-03-01"), q("ONGOING")},
        {q(downloads), folder + QStringLiteral("/none.tsv"), q("2025-03-02"), q("ONGOING")},
        {q(downloads), folder + QStringLiteral("/missing.tsv"), q("2025-03-03"), q("ONGOING")},
        {q(downloads), folder, q("2025-03-04"), q("ONGOING")},
    };
    const QList<DailyMetric> fromDisk = ReportAggregator::aggregate(locations);
    EXPECT_EQ(fromDisk, ReportAggregator::aggregate(QList<ReportAggregator::File>{
                            file(downloads, "2025-03-01", "ONGOING", text)}));
    // Stops the test here if the size is wrong, since the lines below index both entries. The
    // territory "us" sorts before U+FFFD, which fixes their order.
    ASSERT_EQ(fromDisk.size(), 2);
    EXPECT_EQ(fromDisk[0].territory, "us");
    EXPECT_EQ(fromDisk[0].firstDownloads, 5);
    // Invalid UTF-8 reads as U+FFFD.
    EXPECT_EQ(fromDisk[1].territory, QString(QChar(0xFFFD)));
    EXPECT_EQ(fromDisk[1].redownloads, 2);
}

TEST(ReportAggregatorTest, HugeCountsSaturateInsteadOfWrapping) {
    // Each count fits in 64 bits, whose signed limit is about 9.22e18, but their sum of 1.8e19
    // does not. The overflow therefore has to be handled in the adding, not in the parsing of a
    // field.
    const QList<ReportAggregator::File> files = {
        file(discoveryName, "2025-03-02", "ONGOING",
             "Date\tTerritory\tEvent\tUnique Counts\n"
             "2025-03-01\tUS\tImpression\t9000000000000000000\n"
             "2025-03-01\tUS\tImpression\t9000000000000000000\n"),
    };
    const QList<DailyMetric> metrics = ReportAggregator::aggregate(files);
    ASSERT_EQ(metrics.size(), 1);
    EXPECT_EQ(metrics[0].impressions, std::numeric_limits<qint64>::max());
}

} // namespace
} // namespace vantora
