#include <gtest/gtest.h>

#include <algorithm>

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

ReportAggregator::File file(const char* report, const char* processingDate, const char* access,
                            const char* text) {
    return ReportAggregator::File{q(report), q(processingDate), q(access), q(text)};
}

// The "Unique Counts" of each record, in a stable order, to tell which version won.
QStringList countsByDate(const QList<ReportRecord>& records) {
    QStringList seen;
    for (const ReportRecord& record : records)
        seen.append(record.value(q("Date")) + u'=' + record.value(q("Unique Counts")));
    seen.sort();
    return seen;
}

TEST(ReportAggregatorTest, EachDayComesFromOneVersionOfItsReport) {
    const QList<ReportAggregator::File> files = {
        file(discoveryName, "2025-03-01", "ONGOING",
             "Date\tTerritory\tUnique Counts\n2025-02-27\tUS\t1\n2025-02-28\tUS\t2\n"),
        file(discoveryName, "2025-03-02", "ONE", "Date\tTerritory\tUnique Counts\n2025-02-28\tUS\t3\n"),
        // Files sharing a version all count.
        file(discoveryName, "2025-03-02", "ONE", "Date\tTerritory\tUnique Counts\n2025-02-28\tDE\t4\n"),
        file(downloads, "2025-03-09", "ONGOING", "Date\tTerritory\tCounts\n2025-02-27\tUS\t9\n"),
        file(discoveryName, "2025-03-03", "ONE_TIME",
             "Date\tTerritory\tUnique Counts\n"
             "2025-03-01\tUS\t5\n"
             "\tUS\t6\n"),
        file(discoveryName, "2025-03-03", "ONGOING",
             "Date\tTerritory\tUnique Counts\n"
             "2025-03-01\tUS\t7\n"
             "\t\t\n"),
    };
    EXPECT_EQ(
        countsByDate(ReportAggregator::rows(files, q(discoveryName))),
        (QStringList{q("2025-02-27=1"), q("2025-02-28=3"), q("2025-02-28=4"), q("2025-03-01=7")}));
    EXPECT_TRUE(ReportAggregator::rows(files, q(states)).isEmpty());
}

TEST(ReportAggregatorTest, FieldsReadAsWholeCLocaleNumbers) {
    const std::tuple<const char*, qint64, double> cases[] = {
        {"12", 12, 12.0},      {"3.7", 3, 3.7},     {"-2", -2, -2.0},  {"-3.5", -3, -3.5},
        {"1,200", 0, 0.0},     {" 5", 0, 0.0},      {"5 ", 0, 0.0},    {"", 0, 0.0},
        {"1e3", 1000, 1000.0}, {"0x10", 16, 16.0},  {"$5", 0, 0.0},    {"inf", 0, 0.0},
        {"nan", 0, 0.0},       {"1e300", 0, 1e300}, {"12abc", 0, 0.0},
    };
    for (const auto& [text, whole, money] : cases) {
        const ReportRecord record{{q("n"), q(text)}};
        EXPECT_EQ(ReportAggregator::count(record, q("n")), whole) << text;
        EXPECT_EQ(ReportAggregator::amount(record, q("n")), money) << text;
    }
    EXPECT_EQ(ReportAggregator::count({}, q("n")), 0);
}

TEST(ReportAggregatorTest, RecordsAddIntoTheFiguresOfTheirReport) {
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

    DailyMetric us{q("2025-03-01"), q("us"), DiscoverySource::search};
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
    DailyMetric browse{q("2025-02-28"), q("de"), DiscoverySource::browse};
    DailyMetric referrer{q("2025-03-01"), q("de"), DiscoverySource::appReferrer};
    referrer.impressions = 1;
    EXPECT_EQ(metrics, (QList<DailyMetric>{browse, referrer, us}));
}

TEST(ReportAggregatorTest, LoadingSkipsMarkersAndUnreadableFiles) {
    const QString folder = test::TestHome::path() + QStringLiteral("/cache");
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/a.tsv"), QByteArray("Date\n\xff\n")));
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/none.tsv"), QByteArray()));
    const QList<ReportAggregator::Location> locations = {
        {q(downloads), folder + QStringLiteral("/a.tsv"), q("2025-03-01"), q("ONGOING")},
        {q(downloads), folder + QStringLiteral("/none.tsv"), q("2025-03-02"), q("ONGOING")},
        {q(downloads), folder + QStringLiteral("/missing.tsv"), q("2025-03-03"), q("ONGOING")},
        {q(downloads), folder, q("2025-03-04"), q("ONGOING")},
    };
    const QList<ReportAggregator::File> files = ReportAggregator::load(locations);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0], (ReportAggregator::File{q(downloads), q("2025-03-01"), q("ONGOING"),
                                                QString::fromUtf8("Date\n\xEF\xBF\xBD\n")}));
}

} // namespace
} // namespace vantora
