/*
 * Runs the client's searches against a fake server and a virtual clock, so pauses of many seconds
 * cost no real time and can be compared exactly. A search may be answered from the cache, wait at
 * the limiter, or go to the server and be retried. The tests tell these paths apart by the number
 * of requests logged, the clock and the kind of error. The last tests cover searches for several
 * terms at once and what becomes of pending work when the client goes or its requests are ended.
 */
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "support/AppStoreTestSupport.h"
#include "support/Latch.h"
#include "appstore/AppStoreError.h"
#include "platform/Error.h"
#include "platform/NetworkError.h"

namespace vantora {
namespace {

using test::FakeAnswer;

class AppStoreSearchTest : public test::AppStoreClientTest {
protected:
    // The trailing 3 is the number of attempts, as the request counts in the retry tests show. The
    // storefront is fixed to "us", so tests of other codes call the client directly.
    ITunesResponse search(const QString& term, int limit = 25, bool refresh = false,
                          bool save = true) {
        return runVirtual(client->search(term, "us", limit, refresh, save, 3));
    }

    // The failure of a search that must fail.
    AppStoreError failure(const QString& term) {
        // Refresh is on so that a stored answer cannot hide the failure, and saving is off. An
        // exception of another type is not caught here and fails the calling test.
        try {
            search(term, 25, true, false);
        } catch (const AppStoreError& error) {
            return error;
        }
        ADD_FAILURE() << "the search succeeded";
        // Reached after an unexpected success; the value merely satisfies the return type, since
        // the test has already been marked as failed.
        return AppStoreError::network("none");
    }

    static FakeAnswer silent() {
        FakeAnswer answer = FakeAnswer::json(200, appsBody({1}));
        // Far past any request's timeout here; the fake's end cuts the wait short.
        answer.delayMs = 20000;
        return answer;
    }
};

TEST_F(AppStoreSearchTest, SendsTheTermAsWrittenAndSharesEntriesByNormalisedTerm) {
    server.answer("GET", "/search", FakeAnswer::json(200, appsBody({1, 2})));
    EXPECT_EQ(search("C++ tips").results.size(), 2);
    ASSERT_EQ(server.requests().size(), 1);
    const auto request = server.requests().first();
    // The plus signs must go out as %2B, because a bare plus in a query is commonly read as a
    // space.
    EXPECT_EQ(request.target, "/search?term=C%2B%2B%20tips&country=us&entity=software&limit=25");
    EXPECT_EQ(request.queryValue("term"), "C++ tips");
    EXPECT_EQ(request.headers.value("User-Agent"), "Vantora/0.1 (macOS)");

    // Outer spaces, the tab and letter case do not count towards the cache entry, so this is
    // served without a request. The limit does count: asking for 200 below sends a new one.
    search(" \tc++ TIPS");
    EXPECT_EQ(server.requests().size(), 1);
    search("c++ tips", 200);
    EXPECT_EQ(server.requests().size(), 2);
    // A term that differs by a line break is a different search.
    search("c++ tips\n");
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(AppStoreSearchTest, RefreshSkipsTheReadAndSaveControlsTheWrite) {
    server.answer("GET", "/search", FakeAnswer::json(200, appsBody({1})));
    // With saving off, the first answer leaves nothing behind and the second search has to ask
    // again.
    search("notes", 25, false, false);
    search("notes", 25, false, false);
    EXPECT_EQ(server.requests().size(), 2);
    // With refresh on, the second call asks again although the first has just stored an answer,
    // which brings the total to 4. The plain search below then finds that stored answer and adds
    // no request.
    search("notes", 25, true, true);
    search("notes", 25, true, true);
    EXPECT_EQ(server.requests().size(), 4);
    search("notes", 25, false, false);
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(AppStoreSearchTest, AStoredAnswerIsServedEvenWhenTheBudgetIsSpent) {
    remakeClient(1000, 10.0);
    server.answer("GET", "/search", FakeAnswer::json(200, appsBody({1})));
    search("kept");
    // 11 seconds go past the 10 given to remakeClient. The term "other" has no stored answer, so
    // it fails as throttled without reaching the server, and the log still holds one request.
    clock.advance(11);
    EXPECT_EQ(search("kept").results.size(), 1);
    EXPECT_EQ(failure("other").kind(), AppStoreError::Kind::Throttled);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(AppStoreSearchTest, ThrottledAnswersPenaliseTheLimiterFortyFiveSecondsEach) {
    server.answer("GET", "/search", FakeAnswer::json(429, "{}"));
    // Counted from here, the attempts fall at 0, 45 and 90 seconds, and each 429 moves the end of
    // the penalty on: to 45, 90 and then 135.
    const double start = clock.uptime();
    const AppStoreError error = failure("busy");
    EXPECT_STREQ(error.what(), "Apple throttled the search for \"busy\".");
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(limiter->throttledEvents(), 3);
    // The second and third attempts each sat out one penalty; the last penalty still stands.
    EXPECT_DOUBLE_EQ(clock.uptime() - start, 90);
    EXPECT_DOUBLE_EQ(limiter->penaltyUntil() - start, 135);
}

TEST_F(AppStoreSearchTest, TransportFailuresPauseTwoFourAndSixSeconds) {
    remakeClient(1000, std::nullopt, 0.2);
    server.answer("GET", "/search", silent());
    const double start = clock.uptime();
    const AppStoreError error = failure("slow");
    EXPECT_EQ(error.kind(), AppStoreError::Kind::Network);
    EXPECT_EQ(error.message(),
              QStringLiteral("iTunes search failed for \"slow\": ") + TimeoutError().message());
    EXPECT_EQ(server.requests().size(), 3);
    // 2 + 4 + 6 makes 12, so a pause follows the last attempt too. The real time spent on the
    // timeouts does not show on the virtual clock.
    EXPECT_DOUBLE_EQ(clock.uptime() - start, 12);
}

TEST_F(AppStoreSearchTest, AThrottledAnswerBeforeTransportFailuresEndsThrottled) {
    // Short enough that the silent answers end the test soon, long enough for the throttled
    // answer to arrive in time on a loaded machine.
    remakeClient(1000, std::nullopt, 1.0);
    // A 503 counts as throttling, like a 429. The silent answer serves both the second and the
    // third attempt, and the earlier throttling still decides the kind of error.
    server.answerInTurn("GET", "/search", {FakeAnswer::json(503, "{}"), silent()});
    EXPECT_EQ(failure("mixed").kind(), AppStoreError::Kind::Throttled);
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(AppStoreSearchTest, UnreadableAnswersAreRetriedAndOtherStatusesFailAtOnce) {
    server.answerInTurn("GET", "/search",
                        {FakeAnswer::text(200, "<html>"), FakeAnswer::json(200, appsBody({4}))});
    const double start = clock.uptime();
    EXPECT_EQ(search("retry").results.first().trackId, 4);
    // The unreadable body came with status 200, yet it is treated like a transport failure: one
    // pause of 2 seconds, then a second attempt.
    EXPECT_DOUBLE_EQ(clock.uptime() - start, 2);

    server.answer("GET", "/search", FakeAnswer::json(404, "{}"));
    // The log is emptied so that the count below covers this search alone; a 404 ends it after one
    // request.
    server.clearLog();
    const AppStoreError error = failure("missing");
    EXPECT_EQ(error.kind(), AppStoreError::Kind::Http);
    EXPECT_EQ(error.status(), 404);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(AppStoreSearchTest, AnUnreadableStoredAnswerIsAskedAgainAndReplaced) {
    server.answer("GET", "/search", FakeAnswer::json(200, appsBody({7})));
    search("kept");
    // Every stored answer of the cache made unreadable.
    QDirIterator files(cache->root(), QDir::Files, QDirIterator::Subdirectories);
    int spoiled = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<html>");
        ++spoiled;
    }
    // Makes sure that there was a stored file to spoil, so the loop below really starts from an
    // unreadable entry.
    ASSERT_GT(spoiled, 0);
    // The counts are totals for the whole test: one request filled the cache, one replaced the
    // spoiled entry, and the second pass adds none.
    for (const int asked : {2, 2}) {
        const ITunesResponse found = search("kept");
        ASSERT_EQ(found.results.size(), 1);
        EXPECT_EQ(found.results.first().trackId, 7);
        // Asked again once; then the good answer has taken the unreadable one's place.
        EXPECT_EQ(server.requests().size(), asked);
    }
}

TEST_F(AppStoreSearchTest, ACodeThatCannotNameAFileFindsNothing) {
    server.answer("GET", "/search", FakeAnswer::json(200, appsBody({1})));
    // These codes give an empty answer instead of an error. Saving is on, so the missing cache
    // folder shows that the refusal comes before anything is written, as the empty log shows that
    // it comes before anything is sent.
    for (const QString country : {"..", "u/", "usa", ""}) {
        EXPECT_TRUE(runVirtual(client->search("x", country, 25, false, true, 3)).results.isEmpty());
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QDir(cache->root()).exists());
}

TEST_F(AppStoreSearchTest, SearchManyMapsEachTermAndFailuresToEmptyLists) {
    server.handle("GET", "/search", [](const test::ReceivedRequest& request) {
        if (request.queryValue("term") == "bad") {
            return FakeAnswer::json(404, "{}");
        }
        return FakeAnswer::json(200, appsBody({7}));
    });
    int reports = 0;
    const auto found =
        runVirtual(client->searchMany({"good", "bad"}, "us", 10, [&](int, int total) {
            EXPECT_EQ(total, 2);
            ++reports;
        }));
    // A failed term counts towards the progress like a good one.
    EXPECT_EQ(reports, 2);
    // The size matters because value() also returns an empty list for a missing key; two entries
    // prove that "bad" is present.
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found.value("bad").isEmpty());
    ASSERT_EQ(found.value("good").size(), 1);
    EXPECT_EQ(found.value("good").first(), (SerpEntry{"7", "App 7", "", 0}));
    EXPECT_TRUE(runVirtual(client->searchMany({}, "us", 10)).isEmpty());
}

TEST_F(AppStoreSearchTest, SearchesNotStartedWhenTheClientGoesNeverStart) {
    server.answer("GET", "/search", FakeAnswer::json(200, appsBody({7})));
    // The first searches wait on their answers while the client goes.
    const auto released = std::make_shared<test::Latch>();
    server.hold("GET", "/search", released);
    QCoro::Task<QHash<QString, QList<SerpEntry>>> searching =
        client->searchMany({"one", "two", "three", "four", "five"}, "us", 10);
    // Two of the five searches reach the server and are held there, which leaves three that have
    // not started. Events must be processed here for the requests to go out.
    while (server.requests("GET", "/search").size() < 2) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    client.reset();
    limiter.reset();
    // Gives work already queued a chance to run, so that a search wrongly started after the
    // client's end would show in the count below.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    released->countDown();
    EXPECT_EQ(server.requests("GET", "/search").size(), 2);
}

// The client's owner ends its requests as it goes: a search waiting for its answer and one
// waiting for its turn at the limiter both end, cancelled, before the call returns.
TEST_F(AppStoreSearchTest, EndingTheRequestsEndsSearchesWaitingForAnAnswerOrATurn) {
    // One search a minute, and virtual time stands still: the second waits for its turn.
    remakeClient(1);
    server.answer("GET", "/search", FakeAnswer::json(200, appsBody({7})));
    const auto released = std::make_shared<test::Latch>();
    server.hold("GET", "/search", released);
    QEventLoop loop;
    // Sized before the loop because each search writes through a pointer to its element; growing
    // the vector later would move the elements.
    std::vector<test::detail::TaskOutcome<ITunesResponse>> outcomes(2);
    for (std::size_t index = 0; index < outcomes.size(); ++index) {
        // The task handle goes at the end of each pass, so the result is read from the outcome and
        // not from the task.
        auto settling = test::detail::settle(
            client->search(QStringLiteral("term %1").arg(index), "us", 10, true, false, 1),
            &outcomes[index], &loop);
        Q_UNUSED(settling);
    }
    while (server.requests("GET", "/search").isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Confirms that the second search is still pending, without which the cancellation below would
    // prove nothing about waiting for a turn.
    ASSERT_FALSE(outcomes[1].done);

    client->endRequests();
    // No events are processed between endRequests and these checks, so an ending that was merely
    // queued would be caught as not done.
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(outcome.done);
        EXPECT_THROW(std::rethrow_exception(outcome.failure), CancelledError);
    }
    released->countDown();
    // Still one request: the search that waited for its turn did not slip through when it was
    // cancelled.
    EXPECT_EQ(server.requests("GET", "/search").size(), 1);
}

TEST_F(AppStoreSearchTest, AppsForSearchesRanksByHitsThenBestRankThenRatings) {
    server.handle("GET", "/search", [](const test::ReceivedRequest& request) {
        const QString term = request.queryValue("term");
        if (term == "first") {
            return FakeAnswer::json(200, appsBody({10, 20, 30}));
        }
        if (term == "second") {
            return FakeAnswer::json(200, appsBody({30, 40}));
        }
        return FakeAnswer::json(500, "{}");
    });
    const auto apps = runVirtual(client->appsForSearches({"first", "broken", "second"}, "us", 50));
    QList<qint64> order;
    for (const SearchedApp& app : apps) {
        order.append(app.app.trackId);
    }
    // App 30 is found by two searches and leads. The others have one hit each: 10 is first in its
    // list, while 20 and 40 are both second and tie on rank too. The search that answers 500 adds
    // no hits and does not fail the whole call.
    EXPECT_EQ(order, (QList<qint64>{30, 10, 20, 40}));
    EXPECT_EQ(apps[0].hits, 2);
    // Ranks count from 1. App 30 is third for "first" and first for "second", and the better place
    // is kept.
    EXPECT_EQ(apps[0].bestRank, 1);
}

} // namespace
} // namespace vantora
