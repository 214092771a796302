/*
 * Tests the chain that brings analytics reports in: file report requests, list requests, reports,
 * instances and segments, then download and unpack a segment. The listing calls use the fixture's
 * App Store Connect client, while segment files are fetched with a separate plain HTTP session
 * that carries no token. Fake servers answer both sides, and the tests compare the parsed values
 * as well as the requests that were sent. The last test checks the limit on unpacked size without
 * any network.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <QCryptographicHash>
#include <QJsonArray>

#include "support/ConnectTestSupport.h"
#include "support/DeflateBytes.h"
#include "connect/ASCError.h"
#include "connect/ASCReportsService.h"
#include "platform/Gzip.h"
#include "platform/HttpClient.h"
#include "platform/NetworkError.h"

namespace vantora::test {
namespace {

using namespace ASCReportsService;

const QString requestsPath = QStringLiteral("/v1/apps/9/analyticsReportRequests");
const QString createPath = QStringLiteral("/v1/analyticsReportRequests");

QByteArray gzip(const QByteArray& data) {
    // Adding 16 to zlib's window bits, 15 + 16 = 31, asks for a gzip header and trailer in place
    // of the zlib ones.
    return deflateBytes(data, MAX_WBITS + 16);
}

QString md5(const QByteArray& data) {
    // toHex gives lower case letters, which is why the download test raises the case of one
    // checksum to cover the other form.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

class ASCReportsServiceTest : public ASCClientTest {
protected:
    // Requests as (access type, stopped).
    void existing(const QList<std::pair<QString, bool>>& requests) {
        QJsonArray data;
        // Ids count up from 1 in the order of the list, so each request is distinct.
        int id = 0;
        for (const auto& [accessType, stopped] : requests) {
            data.append(
                resource("analyticsReportRequests", QString::number(++id),
                         {{"accessType", accessType}, {"stoppedDueToInactivity", stopped}}));
        }
        server.answer("GET", requestsPath, FakeAnswer::json(200, listBody(data)));
    }

    // Reads the types from the bodies that were posted, in order. Filings that were refused are
    // included, since this shows what was attempted and not what came of it.
    QStringList filedTypes() const {
        QStringList types;
        for (const ReceivedRequest& request : server.requests("POST", createPath)) {
            types.append(request.jsonBody()["data"]
                             .toObject()["attributes"]
                             .toObject()["accessType"]
                             .toString());
        }
        return types;
    }

    // Built by a default initializer, which can use the server because the base fixture is
    // constructed first. Plain http has to be allowed explicitly, as the fake servers have no TLS.
    std::shared_ptr<HttpClient> session = [this] {
        auto made = std::make_shared<HttpClient>();
        made->allowPlainHttpToLoopbackFor(server.baseUrl());
        return made;
    }();
};

TEST_F(ASCReportsServiceTest, FilesOnlyTheMissingRequests) {
    struct Case {
        const char* what;
        QList<std::pair<QString, bool>> existing;
        // Handed out one per POST. When fewer are given than are needed the last one repeats, so
        // the single 403 of \"both refused\" answers both filings.
        QList<FakeAnswer> answers;
        QStringList filed;
        // Lists the types created, then those already present, then whether a filing was refused.
        // A 409 counts as present: with 409 and then 200, ONGOING is present and ONE_TIME_SNAPSHOT
        // is created.
        EnsureResult result;
    };
    // Also the order of filing, which the comparison with filedTypes depends on.
    const QStringList both{"ONGOING", "ONE_TIME_SNAPSHOT"};
    const QList<Case> cases{
        {"both live",
         {{"ONGOING", false}, {"ONE_TIME_SNAPSHOT", false}},
         {},
         {},
         {{}, both, false}},
        {"a stopped request does not count",
         {{"ONGOING", true}, {"ONE_TIME_SNAPSHOT", false}},
         {FakeAnswer::json(201, R"({"data":{"type":"analyticsReportRequests","id":"n"}})")},
         {"ONGOING"},
         {{"ONGOING"}, {"ONE_TIME_SNAPSHOT"}, false}},
        {"already present",
         {},
         {FakeAnswer::json(409, "{}"), FakeAnswer::json(200, "")},
         both,
         {{"ONE_TIME_SNAPSHOT"}, {"ONGOING"}, false}},
        {"both refused", {}, {FakeAnswer::json(403, "{}")}, both, {{}, {}, true}},
        {"refusal does not stop the second",
         {},
         {FakeAnswer::json(403, "{}"), FakeAnswer::json(201, "{}")},
         both,
         {{"ONE_TIME_SNAPSHOT"}, {}, true}},
    };
    for (const Case& c : cases) {
        server.clearLog();
        existing(c.existing);
        server.answerInTurn("POST", createPath, c.answers);
        EXPECT_EQ(runVirtual(ensureRequests("9", client)), c.result) << c.what;
        EXPECT_EQ(filedTypes(), c.filed) << c.what;
    }
    // The log still holds the last case, whose first filing was for ONGOING. Comparing bytes fixes
    // the key order and the link to the app.
    EXPECT_EQ(server.requests("POST", createPath).value(0).body,
              QByteArray(R"({"data":{"attributes":{"accessType":"ONGOING"},)"
                         R"("relationships":{"app":{"data":{"id":"9","type":"apps"}}},)"
                         R"("type":"analyticsReportRequests"}})"));
}

TEST_F(ASCReportsServiceTest, AnyOtherCreationAnswerEndsTheCall) {
    // No request exists, so both types would have to be filed.
    existing({});
    server.answer("POST", createPath, FakeAnswer::json(500, "{}"));
    try {
        runVirtual(ensureRequests("9", client));
        // Without this, a call that returned normally would skip the checks in the handler.
        FAIL() << "a 500 was taken for an outcome";
    } catch (const ASCError& error) {
        EXPECT_EQ(error.kind(), ASCError::Kind::http);
        EXPECT_EQ(error.status(), 500);
    }
    // Unlike a 403 or 409, the 500 ends the call before the second type is filed.
    EXPECT_EQ(filedTypes(), QStringList{"ONGOING"});
}

TEST_F(ASCReportsServiceTest, ReadsRequestsReportsAndInstances) {
    // The second request comes without attributes. It is kept, with an empty access type and not
    // stopped, instead of failing the whole list.
    server.answer(
        "GET", requestsPath,
        FakeAnswer::json(
            200, listBody({resource("analyticsReportRequests", "r1", {{"accessType", "ONGOING"}}),
                           QJsonObject{{"type", "analyticsReportRequests"}, {"id", "r2"}}})));
    EXPECT_EQ(runVirtual(requests("9", client)),
              (QList<ASCReportRequest>{{"r1", "ONGOING", false}, {"r2", "", false}}));

    server.answer("GET", "/v1/analyticsReportRequests/r1/reports",
                  FakeAnswer::json(200, listBody({resource("analyticsReports", "a",
                                                           {{"name", "App Downloads Standard"},
                                                            {"category", "COMMERCE"}}),
                                                  resource("analyticsReports", "b", {})})));
    EXPECT_EQ(runVirtual(reports("r1", client)),
              (QList<ReportInfo>{{"a", "App Downloads Standard", "COMMERCE"}, {"b", "", ""}}));
    // Compares the raw target, because the encoding matters here: brackets are escaped while the
    // comma between the two categories stays as it is.
    EXPECT_EQ(server.requests("GET", "/v1/analyticsReportRequests/r1/reports")
                  .value(0)
                  .target.toStdString(),
              "/v1/analyticsReportRequests/r1/reports?"
              "filter%5Bcategory%5D=APP_STORE_ENGAGEMENT,COMMERCE&limit=200");

    // An empty date builds an instance without the attribute, not one with an empty value.
    const auto instance = [](const QString& id, const QString& date) {
        return resource("analyticsReportInstances", id,
                        date.isEmpty() ? QJsonObject{} : QJsonObject{{"processingDate", date}});
    };
    server.answer(
        "GET", "/v1/analyticsReports/a/instances",
        FakeAnswer::json(200, listBody({instance("3", "2026-02-03"), instance("1", "2026-02-01"),
                                        instance("x", ""), instance("1b", "2026-02-01")})));
    // The answer is out of order on purpose. The result is sorted by date with the undated
    // instance first, and both instances of 2026-02-01 are kept, 1 before 1b.
    EXPECT_EQ(runVirtual(instances("a", client)),
              (QList<Instance>{
                  {"x", ""}, {"1", "2026-02-01"}, {"1b", "2026-02-01"}, {"3", "2026-02-03"}}));
    const ReceivedRequest read =
        server.requests("GET", "/v1/analyticsReports/a/instances").value(0);
    EXPECT_EQ(read.queryValue("filter[granularity]"), QStringLiteral("DAILY"));
    EXPECT_EQ(read.queryValue("limit"), QStringLiteral("200"));
}

TEST_F(ASCReportsServiceTest, KeepsOnlySegmentsWithAUsableAddress) {
    // Of the five segments, three are dropped: one has no url, one has text that is not an
    // address, and one has no attributes. A segment with just a url stays, with an empty checksum
    // and size 0.
    server.answer(
        "GET", "/v1/analyticsReportInstances/i/segments",
        FakeAnswer::json(
            200, listBody({resource("analyticsReportSegments", "ok",
                                    {{"url", "https://files.example/s1.gz"},
                                     {"checksum", "ABC"},
                                     {"sizeInBytes", 12}}),
                           resource("analyticsReportSegments", "bare",
                                    {{"url", "https://files.example/s2"}}),
                           resource("analyticsReportSegments", "nourl", {{"checksum", "a"}}),
                           resource("analyticsReportSegments", "bad", {{"url", "not a url"}}),
                           QJsonObject{{"type", "analyticsReportSegments"}, {"id", "noattr"}}})));
    EXPECT_EQ(runVirtual(segments("i", client)),
              (QList<Segment>{{"ok", QUrl("https://files.example/s1.gz"), "ABC", 12},
                              {"bare", QUrl("https://files.example/s2"), "", 0}}));
}

// A segment's text as report sync receives it: fetched, then unpacked piece by piece.
QCoro::Task<QByteArray> download(Segment segment, std::shared_ptr<HttpClient> session) {
    const QByteArray body = co_await fetch(std::move(segment), std::move(session));
    QByteArray text;
    // Each piece is copied as it arrives, so nothing here relies on the unpacker's buffer after
    // the callback returns.
    unpack(body, [&text](const char* bytes, qsizetype length) { text.append(bytes, length); });
    co_return text;
}

TEST_F(ASCReportsServiceTest, DownloadsTestsAndUnpacksASegment) {
    const QByteArray text("Date\tTerritory\n2026-02-01\tUS\n");
    const QByteArray packed = gzip(text);
    // A second server plays the file host, apart from the one that answers for App Store Connect.
    FakeHttpServer files;
    files.answer("GET", "/packed", FakeAnswer::text(200, packed));
    files.answer("GET", "/plain", FakeAnswer::text(200, text));
    files.answer("GET", "/gone", FakeAnswer::text(404, "gone"));

    // The checksum is over the bytes as sent, in either letter case.
    const Segment segment{"s", files.url("/packed"), md5(packed).toUpper(), packed.size()};
    EXPECT_EQ(runVirtual(download(segment, session)), text);
    // This body is not gzip and comes through unchanged. The empty checksum means there is nothing
    // to compare.
    EXPECT_EQ(runVirtual(download({"p", files.url("/plain"), QString(), 0}, session)), text);
    // Never App Store Connect's token, whichever host serves the file.
    EXPECT_TRUE(files.requests().value(0).headers.value("Authorization").isEmpty());

    // The checksum here is that of the unpacked text, so it must fail even though the file itself
    // arrived whole.
    try {
        runVirtual(download({"s", files.url("/packed"), md5(text), 0}, session));
        FAIL() << "a wrong checksum passed";
    } catch (const DownloadError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("A report file from Apple did not match its checksum."));
    }
    try {
        runVirtual(download({"g", files.url("/gone"), QString(), 0}, session));
        FAIL() << "a 404 passed";
    } catch (const DownloadError& error) {
        // The status stays part of the error, so a 404 can be told from other failures by
        // comparison.
        EXPECT_EQ(error, DownloadError::http(404));
        EXPECT_EQ(error.message(), QStringLiteral("Apple's report download answered 404."));
    }
    // A truncated gzip member is the unpacker's failure.
    files.answer("GET", "/cut", FakeAnswer::text(200, packed.left(12)));
    EXPECT_THROW(runVirtual(download({"c", files.url("/cut"), QString(), 0}, session)),
                 Gzip::GzipError);
    // Plain http goes only to this machine.
    EXPECT_THROW(runVirtual(download({"h", QUrl("http://files.example/s"), QString(), 0}, session)),
                 NetworkError);
}

// What a segment may unpack to grows with the bytes that arrived, never past a fixed ceiling.
TEST(ASCReportsServiceLimits, TheUnpackLimitFollowsTheBodyUpToACeiling) {
    // A body of 64 KiB must be held below 32 MiB, so a small file cannot claim the full ceiling.
    EXPECT_LT(unpackLimit(64 * 1024), qint64(32) << 20);
    // For a 4 MiB body the shift by 6 means 64 times its size, so at least 256 MiB must be
    // allowed.
    EXPECT_GE(unpackLimit(qint64(4) << 20), qint64(4) << 20 << 6);
    // At 512 MiB the limit is exactly the ceiling, however much a multiple of the body would give.
    EXPECT_EQ(unpackLimit(qint64(512) << 20), maxUnpackedSegmentBytes);
    // The ceiling may not exceed the unpacker's own default limit.
    EXPECT_LE(maxUnpackedSegmentBytes, Gzip::defaultLimit);
}

} // namespace
} // namespace vantora::test
