/*
 * Runs the report sync against a fake App Store Connect server, from the first listing to the
 * files in the cache. The data forms a chain: requests hold reports, reports hold instances, and
 * instances hold segments whose URLs give the file contents. Fixture helpers register the answer
 * for each level, and a test must call them before it starts a sync. The tests then compare the
 * outcome, the cached files and the server's request log, which they clear between runs to see
 * what a second run asks for.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>

#include "connect/ASCError.h"
#include "platform/Gzip.h"
#include "platform/FileWriting.h"
#include "platform/HttpClient.h"
#include "reports/ReportAggregator.h"
#include "reports/ReportSync.h"
#include "support/ConnectTestSupport.h"
#include "support/DeflateBytes.h"
#include "support/TestHome.h"
#include "DiscoveryReport.h"

namespace vantora::test {
namespace {

using test::discovery;
const QString downloads = QStringLiteral("App Downloads Standard");
const QString purchases = QStringLiteral("App Store Purchases Standard");

// The ids tie the levels together: an id listed by one helper is the first argument of the next,
// where it becomes part of the path. The cache lives as long as the fixture, so a second sync in
// the same test finds the files of the first.
class ReportSyncTest : public ASCClientTest {
protected:
    // Requests as (id, access type, stopped).
    void requests(const QList<std::tuple<QString, QString, bool>>& requests) {
        QJsonArray data;
        for (const auto& [id, access, stopped] : requests) {
            data.append(resource("analyticsReportRequests", id,
                                 {{"accessType", access}, {"stoppedDueToInactivity", stopped}}));
        }
        server.answer("GET", "/v1/apps/9/analyticsReportRequests",
                      FakeAnswer::json(200, listBody(data)));
    }

    // Reports of a request as (id, name).
    void reports(const QString& request, const QList<std::pair<QString, QString>>& reports) {
        QJsonArray data;
        for (const auto& [id, name] : reports) {
            data.append(resource("analyticsReports", id, {{"name", name}}));
        }
        server.answer("GET", "/v1/analyticsReportRequests/" + request + "/reports",
                      FakeAnswer::json(200, listBody(data)));
    }

    // Instances of a report as (id, processing date).
    void instances(const QString& report, const QList<std::pair<QString, QString>>& instances) {
        QJsonArray data;
        for (const auto& [id, date] : instances) {
            data.append(resource("analyticsReportInstances", id, {{"processingDate", date}}));
        }
        server.answer("GET", "/v1/analyticsReports/" + report + "/instances",
                      FakeAnswer::json(200, listBody(data)));
    }

    // The instance's segments, each served by this fake under /files/<instance>/<n> with its
    // checksum and, when given, the size the server states; a null text is answered 500.
    void segments(const QString& instance, const QList<QByteArray>& texts,
                  std::optional<qint64> statedSize = std::nullopt) {
        QJsonArray data;
        for (qsizetype n = 0; n < texts.size(); ++n) {
            const QString path = "/files/" + instance + "/" + QString::number(n);
            QJsonObject attributes{{"url", server.url(path).toString()}};
            // Tests for null, not for empty: QByteArray() marks a segment that fails, while an
            // empty but non-null text would be served with status 200.
            if (texts[n].isNull()) {
                server.answer("GET", path, FakeAnswer::text(500, "down"));
            } else {
                server.answer("GET", path, FakeAnswer::text(200, texts[n]));
                // The checksum covers the bytes as they are served. For a gzip segment that means
                // the packed bytes, not the text inside.
                attributes.insert(
                    "checksum",
                    QString::fromLatin1(
                        QCryptographicHash::hash(texts[n], QCryptographicHash::Md5).toHex()));
            }
            // Left out unless asked for, so the sync also has to cope with segments that state no
            // size.
            if (statedSize) {
                attributes.insert("sizeInBytes", *statedSize);
            }
            data.append(
                resource("analyticsReportSegments", instance + QString::number(n), attributes));
        }
        server.answer("GET", "/v1/analyticsReportInstances/" + instance + "/segments",
                      FakeAnswer::json(200, listBody(data)));
    }

    // Counts the requests logged since the last clearLog, which is how a test tells a cached
    // instance from one fetched again.
    qsizetype segmentListings(const QString& instance) const {
        return server.requests("GET", "/v1/analyticsReportInstances/" + instance + "/segments")
            .size();
    }

    // Lists every entry and not just .tsv files, so a partial file left behind would show up too.
    // A folder that was never created gives an empty list.
    QStringList filesOf(const QString& report) const {
        return QDir(*cache.folder("9", report))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    ReportSync::Outcome sync() { return runVirtual(ReportSync::run("9", client, cache, session)); }

    ReportCache cache;
    std::shared_ptr<HttpClient> session = std::make_shared<HttpClient>();
};

TEST_F(ReportSyncTest, DownloadsEachMissingInstanceOnce) {
    // Only r1 and r2 are live. For r1, report b is one the sync skips and c has no instances yet,
    // so files can come from a alone.
    requests(
        {{"r1", "ONGOING", false}, {"r2", "ONE_TIME_SNAPSHOT", false}, {"r3", "ONGOING", true}});
    reports(
        "r1",
        {{"a", discovery}, {"b", "App Store Discovery and Engagement Detailed"}, {"c", downloads}});
    reports("r2", {{"p", purchases}});
    instances("a", {{"i1", "2025-03-01"}, {"i2", "2025-03-02"}});
    instances("c", {});
    instances("p", {});
    segments("i1", {"Date\tTerritory\n2025-02-28\tUS\n", "Date\tTerritory\n2025-02-28\tFR\n"});
    segments("i2", {});

    // The second list names reports that have no instances. Both c and p have none, but only c,
    // which belongs to the ONGOING request, is reported.
    EXPECT_EQ(sync(), (ReportSync::Outcome{{}, {downloads}}));
    // Instance i2 has no segments and is stored as a "none" file. Without that marker it would
    // look missing and be listed again on each run.
    EXPECT_EQ(filesOf(discovery),
              (QStringList{"2025-03-01_ONGOING_i1_0.tsv", "2025-03-01_ONGOING_i1_1.tsv",
                           "2025-03-02_ONGOING_i2_none.tsv"}));
    // A stopped request and a report the program does not read cost no request.
    EXPECT_TRUE(server.requests("GET", "/v1/analyticsReportRequests/r3/reports").isEmpty());
    EXPECT_TRUE(server.requests("GET", "/v1/analyticsReports/b/instances").isEmpty());

    const QList<ReportAggregator::Location> found = ReportAggregator::locations(cache, "9");
    // The "none" file is a location as well, which makes three. Index 1 is the second segment of
    // i1, as locations follow the order of the file names.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[1].report, discovery);
    EXPECT_EQ(found[1].processingDate, "2025-03-01");
    EXPECT_EQ(found[1].access, "ONGOING");
    EXPECT_EQ(readWholeFile(found[1].path), QByteArray("Date\tTerritory\n2025-02-28\tFR\n"));

    server.clearLog();
    EXPECT_EQ(sync(), (ReportSync::Outcome{{}, {downloads}}));
    // Adding both counts covers i1, cached with data, and i2, cached by its marker alone.
    EXPECT_EQ(segmentListings("i1") + segmentListings("i2"), 0);
}

TEST_F(ReportSyncTest, AFailedSegmentEndsOnlyItsOwnJob) {
    requests({{"r1", "ONGOING", false}});
    reports("r1", {{"a", discovery}, {"c", downloads}});
    instances("a", {{"i1", "2025-03-01"}});
    // The id d/2 contains a slash and its job is expected to fail, while d1 of the same report
    // must still be saved.
    instances("c", {{"d1", "2025-03-01"}, {"d/2", "2025-03-02"}});
    segments("i1", {"one", QByteArray(), "three"});
    segments("d1", {"downloads"});
    segments("d/2", {"escape"});

    const ReportSync::Outcome outcome = sync();
    // Out of five segments two jobs fail: i1 through its second segment, and d/2. Using value()
    // below keeps a shorter list from being indexed out of bounds if this check fails.
    EXPECT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.failures.value(0),
              discovery + " 2025-03-01: " + ASCReportsService::DownloadError::http(500).message());
    EXPECT_TRUE(outcome.failures.value(1).startsWith(downloads + " 2025-03-02: "));
    // The segment that did arrive is not kept: the instance stays missing and is fetched again.
    EXPECT_TRUE(filesOf(discovery).isEmpty());
    EXPECT_FALSE(cache.hasInstance("9", discovery, "i1"));
    EXPECT_EQ(filesOf(downloads), QStringList{"2025-03-01_ONGOING_d1_0.tsv"});
    // Once segment 1 has failed, the instance cannot be completed, so segment 2 is not requested.
    EXPECT_TRUE(server.requests("GET", "/files/i1/2").isEmpty());

    server.clearLog();
    segments("i1", {"one", "two", "three"});
    // With i1 repaired, the one remaining failure is d/2, which fails in each run. The listing
    // counts below show that i1 was retried and d1 was not.
    EXPECT_EQ(sync().failures.size(), 1);
    EXPECT_EQ(segmentListings("i1"), 1);
    EXPECT_EQ(segmentListings("d1"), 0);
    EXPECT_EQ(filesOf(discovery),
              (QStringList{"2025-03-01_ONGOING_i1_0.tsv", "2025-03-01_ONGOING_i1_1.tsv",
                           "2025-03-01_ONGOING_i1_2.tsv"}));
    EXPECT_EQ(readWholeFile(*cache.fileLocation("9", discovery, "2025-03-01_ONGOING_i1_1.tsv")),
              QByteArray("two"));
}

TEST_F(ReportSyncTest, ASegmentThatUnpacksFarBeyondItsSizeIsRefused) {
    requests({{"r1", "ONGOING", false}});
    reports("r1", {{"a", discovery}});
    instances("a", {{"i1", "2025-03-01"}});
    const QByteArray text = "Date\tTerritory\tUnique Counts\n2025-02-28\tUS\t3\n";
    // About 64 KiB that unpack to 64 MiB, refused whether the server states its small size or
    // claims a large one.
    const QByteArray bomb = test::deflateBytes(QByteArray(64 << 20, '\0'), 31);
    // The stated sizes are none, the true packed size, and 32 MiB, which is still half of what the
    // data unpacks to. The limit must hold in all three cases, so it cannot rest on the server's
    // word alone.
    for (const std::optional<qint64> stated :
         {std::optional<qint64>(), std::optional<qint64>(bomb.size()),
          std::optional<qint64>(qint64(32) << 20)}) {
        // A good segment comes first, so the refusal of the second must also discard what was
        // already unpacked. The empty folder checked below proves it.
        segments("i1", {test::deflateBytes(text, 31), bomb}, stated);
        const ReportSync::Outcome outcome = sync();
        ASSERT_EQ(outcome.failures.size(), 1);
        // Only the end is compared, because a failure message begins with the report name and the
        // processing date.
        EXPECT_TRUE(outcome.failures[0].endsWith(
            Gzip::GzipError(Gzip::GzipError::Kind::tooLarge).message()))
            << outcome.failures[0].toStdString() << " stated " << stated.value_or(-1);
        EXPECT_TRUE(filesOf(discovery).isEmpty());
    }

    // A gzip file of report size unpacks straight into the cache.
    segments("i1", {test::deflateBytes(text, 31)});
    // The refused runs left nothing in the cache, so the instance still counts as missing and is
    // fetched now.
    EXPECT_TRUE(sync().failures.isEmpty());
    EXPECT_EQ(readWholeFile(*cache.fileLocation("9", discovery, "2025-03-01_ONGOING_i1_0.tsv")),
              text);
}

// A failed listing throws, unlike a failed segment, which is only noted in the outcome. With an
// incomplete picture of what exists, the run does not start on any instance.
TEST_F(ReportSyncTest, AFailedListingEndsTheRunBeforeAnyDownload) {
    requests({{"r1", "ONGOING", false}, {"r2", "ONGOING", false}});
    reports("r1", {{"a", discovery}});
    instances("a", {{"i1", "2025-03-01"}});
    server.answer("GET", "/v1/analyticsReportRequests/r2/reports", FakeAnswer::json(403, "{}"));
    EXPECT_THROW(sync(), ASCError);
    // Instance i1 was reachable through r1, which lists without error, yet its segments are not
    // asked for because the listing of r2 fails first.
    EXPECT_EQ(segmentListings("i1"), 0);
}

} // namespace
} // namespace vantora::test
