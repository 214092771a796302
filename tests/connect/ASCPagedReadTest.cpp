/*
 * Tests reading a paged list from App Store Connect through one client call that follows each
 * page's next link and joins the results. The fake server picks its answer by the cursor in the
 * request, so a test can lay out a chain of pages. The tests check which links are followed, where
 * the read stops, and that a failing page discards the pages before it. The last one runs two
 * reads on one client at the same time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/ConnectTestSupport.h"
#include "connect/ASCAttributes.h"
#include "connect/ASCError.h"
#include "platform/Async.h"
#include "support/Latch.h"

namespace vantora::test {
namespace {

using Apps = QList<ASCResource<ASCAttributes::App>>;

// Uses the id as the name too, so a page can be described by ids alone.
QJsonObject app(const QString& id) {
    return resource(QStringLiteral("apps"), id, {{QStringLiteral("name"), id}});
}

QStringList idsOf(const Apps& apps) {
    QStringList ids;
    for (const auto& app : apps) {
        ids.append(app.id);
    }
    return ids;
}

class ASCPagedReadTest : public ASCClientTest {
protected:
    // The query is taken by value so that it lives in the coroutine's own frame, and is then moved
    // into the client call.
    QCoro::Task<Apps> readApps(ASCQuery query = {}) {
        co_return co_await client->getAll<ASCAttributes::App>(QStringLiteral("/v1/apps"),
                                                              std::move(query));
    }

    // Empty when the read succeeds. An exception of another type is not caught here and fails the
    // test.
    std::optional<ASCError> failureOfRead() {
        try {
            runVirtual(readApps());
        } catch (const ASCError& error) {
            return error;
        }
        return std::nullopt;
    }
};

TEST_F(ASCPagedReadTest, FollowsNextLinksExactlyAsWritten) {
    // The server decodes this cursor to a+b, but the request must carry %2B and %5B just as the
    // link does. Decoding and encoding the link again could change those bytes.
    const QString page2 = QStringLiteral("/v1/apps?cursor=a%2Bb&fields%5Bapps%5D=name");
    const QString page3 = QStringLiteral("/v1/apps?cursor=c");
    const QString base = server.baseUrl().toString();
    server.handle("GET", QStringLiteral("/v1/apps"), [=](const ReceivedRequest& request) {
        const QString cursor = request.queryValue(QStringLiteral("cursor"));
        // No cursor at all marks the first request of a read.
        if (cursor.isNull()) {
            return FakeAnswer::json(200, listBody({app("1"), app("2")}, base + page2));
        }
        if (cursor == QStringLiteral("a+b")) {
            // An empty page in the middle that still has a next link must not end the read,
            // otherwise app 3 would be lost.
            return FakeAnswer::json(200, listBody({}, base + page3));
        }
        return FakeAnswer::json(200, listBody({app("3")}));
    });
    EXPECT_EQ(idsOf(runVirtual(readApps({{QStringLiteral("limit"), QStringLiteral("2")}}))),
              (QStringList{"1", "2", "3"}));
    const QList<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    // The limit belongs to the first request only. After that the link alone decides the whole
    // target, and the caller's query is not added again.
    EXPECT_EQ(requests[0].target, QByteArray("/v1/apps?limit=2"));
    EXPECT_EQ(requests[1].target, page2.toLatin1());
    EXPECT_EQ(requests[2].target, page3.toLatin1());
    for (const ReceivedRequest& request : requests) {
        EXPECT_TRUE(request.headers.value("Authorization").startsWith("Bearer "));
    }
}

TEST_F(ASCPagedReadTest, ReadsAtMostFiftyPages) {
    // The page names itself as the next one, so the read would never end without a limit. Fifty
    // pages of one app give 50 entries, which also shows that repeated ids are kept.
    const QString self = server.url(QStringLiteral("/v1/apps")).toString();
    server.answer("GET", QStringLiteral("/v1/apps"),
                  FakeAnswer::json(200, listBody({app("x")}, self)));
    EXPECT_EQ(runVirtual(readApps()).size(), 50);
    EXPECT_EQ(server.requests().size(), 50);
}

TEST_F(ASCPagedReadTest, UnusableOrForeignLinksEndTheReadWithWhatItHas) {
    // Same port and path as the server but another host name, so following it is refused on the
    // name alone.
    QUrl foreign = server.url(QStringLiteral("/v1/apps?cursor=2"));
    foreign.setHost(QStringLiteral("localhost"));
    // In order: a link that does not parse, one without scheme and host, the server under its
    // other name, and another site. Each ends the read quietly with the first page's app, not with
    // an error.
    const QStringList links{QStringLiteral("http://[broken"), QStringLiteral("/v1/apps?cursor=2"),
                            foreign.toString(), QStringLiteral("https://elsewhere.invalid/v1")};
    for (const QString& link : links) {
        server.clearLog();
        server.answer("GET", QStringLiteral("/v1/apps"),
                      FakeAnswer::json(200, listBody({app("1")}, link)));
        EXPECT_EQ(idsOf(runVirtual(readApps())), QStringList{"1"}) << link.toStdString();
        EXPECT_EQ(server.requests().size(), 1) << link.toStdString();
    }
}

TEST_F(ASCPagedReadTest, AFailingPageFailsTheWholeRead) {
    const QString base = server.baseUrl().toString();
    // The chain runs from no cursor to 2 to 3, and the third request fails. Apps 1 and 2 had been
    // read by then, but the caller gets only the error.
    server.handle("GET", QStringLiteral("/v1/apps"), [=](const ReceivedRequest& request) {
        const QString cursor = request.queryValue(QStringLiteral("cursor"));
        if (cursor.isNull()) {
            return FakeAnswer::json(200, listBody({app("1")}, base + "/v1/apps?cursor=2"));
        }
        if (cursor == QStringLiteral("2")) {
            return FakeAnswer::json(200, listBody({app("2")}, base + "/v1/apps?cursor=3"));
        }
        return FakeAnswer::json(500, R"({"errors":[{"detail":"Try later."}]})");
    });
    EXPECT_EQ(failureOfRead(), ASCError::http(500, QStringLiteral("Try later.")));

    // The name is a number where a string is expected, so a 200 answer can still fail as a
    // decoding error.
    server.answer("GET", QStringLiteral("/v1/apps"),
                  FakeAnswer::json(200, R"({"data":[{"id":"1","type":"apps","attributes":)"
                                        R"({"name":12}}]})"));
    const std::optional<ASCError> decoding = failureOfRead();
    ASSERT_TRUE(decoding);
    EXPECT_EQ(decoding->kind(), ASCError::Kind::decoding);
    EXPECT_TRUE(decoding->message().startsWith(
        QStringLiteral("Unexpected answer from App Store Connect: ")));
    // The detail must name the field at fault and stay within the client's length limit, however
    // large the answer was.
    EXPECT_TRUE(decoding->detail().contains(QStringLiteral("name")));
    EXPECT_LE(decoding->detail().size(), ASCClient::decodingDetailLength);

    // An empty list without links is a normal result and not an error.
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(200, R"({"data":[]})"));
    EXPECT_TRUE(runVirtual(readApps()).isEmpty());
}

TEST_F(ASCPagedReadTest, TwoReadsOnOneClientOverlap) {
    const QString base = server.baseUrl().toString();
    // Neither first page is answered until both have been asked for.
    auto firstPagesAsked = std::make_shared<Latch>(2);
    server.handle("GET", QStringLiteral("/v1/apps"), [=](const ReceivedRequest& request) {
        if (!request.queryValue(QStringLiteral("cursor")).isNull()) {
            return FakeAnswer::json(200, listBody({app("b")}));
        }
        firstPagesAsked->countDown();
        firstPagesAsked->wait();
        return FakeAnswer::json(200, listBody({app("a")}, base + "/v1/apps?cursor=2"));
    });
    // Both reads are created before either result is awaited, and awaitAll returns the results in
    // the order of the tasks.
    std::vector<QCoro::Task<Apps>> reads;
    reads.push_back(readApps());
    reads.push_back(readApps());
    const QList<Apps> results = runVirtual(awaitAll(std::move(reads)));
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(idsOf(results[0]), (QStringList{"a", "b"}));
    EXPECT_EQ(idsOf(results[1]), (QStringList{"a", "b"}));
    const QList<ReceivedRequest> requests = server.requests();
    // Two pages for each of two reads; neither read shares or skips a request of the other.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(firstPagesAsked->isOpen());
}

} // namespace
} // namespace vantora::test
