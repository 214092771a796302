/*
 * Checks how ASCCapabilities::probe turns server answers into two findings, whether listings can
 * be read and whether reports can be created, and how those findings are written to JSON and read
 * back. The second finding has three states, as an unclear answer leaves it without a value.
 */
#include <gtest/gtest.h>

#include "support/ConnectTestSupport.h"
#include "connect/ASCCapabilities.h"
#include "platform/JsonDecode.h"

namespace vantora::test {
namespace {

class ASCCapabilitiesTest : public ASCClientTest {
protected:
    ASCCapabilities probe(std::optional<QString> appId) {
        return runVirtual(ASCCapabilities::probe(client, std::move(appId)));
    }
};

TEST_F(ASCCapabilitiesTest, ReadsListingsWhenTheAppInfosCanBeRead) {
    // A 409 to the report request counts as being allowed to create reports, so the second value
    // stays true while the app info answer changes below.
    server.answer("POST", QStringLiteral("/v1/analyticsReportRequests"),
                  FakeAnswer::json(409, "{}"));
    server.answer("GET", QStringLiteral("/v1/apps/9/appInfos"),
                  FakeAnswer::json(200, R"({"data":[]})"));
    EXPECT_EQ(probe(QStringLiteral("9")), (ASCCapabilities{true, true}));
    server.answer("GET", QStringLiteral("/v1/apps/9/appInfos"), FakeAnswer::json(403, "{}"));
    // The 403 turns the first value to false and leaves the second alone: the two checks are
    // judged separately.
    EXPECT_EQ(probe(QStringLiteral("9")), (ASCCapabilities{false, true}));

    // Without an app nothing is read, but the report check is still made.
    server.clearLog();
    EXPECT_EQ(probe(std::nullopt), (ASCCapabilities{false, true}));
    const QList<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, QByteArray("POST"));
    // The expected body carries the type and the access type and names no app.
    EXPECT_EQ(requests[0].body, QByteArray(R"({"data":{"type":"analyticsReportRequests",)"
                                           R"("attributes":{"accessType":"ONGOING"}}})"));
    EXPECT_EQ(requests[0].headers.value("Content-Type"), QByteArray("application/json"));
}

TEST_F(ASCCapabilitiesTest, TheReportAnswerDecidesOnlyWhenItIsClear) {
    // Answers that fault the request itself (400, 409, 422) mean the key may create reports, and
    // 403 means it may not. The others decide nothing, and 201 is among them.
    const QList<std::pair<int, std::optional<bool>>> cases{
        {400, true},         {409, true},         {422, true},         {403, false},
        {201, std::nullopt}, {401, std::nullopt}, {404, std::nullopt}, {500, std::nullopt},
    };
    for (const auto& [status, expected] : cases) {
        server.answer("POST", QStringLiteral("/v1/analyticsReportRequests"),
                      FakeAnswer::json(status, "{}"));
        EXPECT_EQ(probe(std::nullopt).createsReports, expected) << status;
    }
    // Failed transfers leave both checks undecided or false, and the probe still returns.
    auto closed =
        std::make_shared<ASCClient>(credentials, QUrl(QStringLiteral("http://127.0.0.1:1")));
    // The client points at port 1 of the local machine, where no server is expected, so both
    // requests fail in transfer. The listings value has no undecided state and falls to false.
    EXPECT_EQ(runVirtual(ASCCapabilities::probe(closed, QStringLiteral("9"))),
              (ASCCapabilities{false, std::nullopt}));
}

TEST(ASCCapabilitiesCodingTest, WritesCreatesReportsOnlyWhenKnown) {
    const ASCCapabilities unknown{true, std::nullopt};
    // An undecided value leaves its key out of the JSON; on reading, a missing key and an explicit
    // null give the same result.
    EXPECT_EQ(unknown.toJson(), QByteArray(R"({"readsListings":true})"));
    EXPECT_EQ(ASCCapabilities::fromJson(unknown.toJson()), unknown);
    EXPECT_EQ(ASCCapabilities::fromJson(R"({"readsListings":true,"createsReports":null})"),
              unknown);
    const ASCCapabilities known{false, false};
    EXPECT_EQ(ASCCapabilities::fromJson(known.toJson()), known);
    // The listings key is required, unlike the reports key, and a string in place of a boolean is
    // an error.
    EXPECT_THROW(ASCCapabilities::fromJson(R"({"createsReports":true})"), DecodingError);
    EXPECT_THROW(ASCCapabilities::fromJson(R"({"readsListings":"yes"})"), DecodingError);
}

} // namespace
} // namespace vantora::test
