/*
 * Exercises the store that keeps app details and review lists per storefront and app, using a real
 * client against the fake server. A test sets the answers, runs a load to its end and then reads
 * the store's accessors and the request log. Details and reviews come from separate requests and
 * can fail separately. Review lists are held per sort order, and a full read walks the pages from
 * the first and takes effect when it has finished.
 */
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "appstore/CompetitorStore.h"
#include "platform/Async.h"
#include "support/AppStoreTestSupport.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::runTask;
using Sort = CompetitorStore::ReviewSort;

// A review feed page holding reviews of these ids.
QByteArray feedOf(const QStringList& ids) {
    QJsonArray entries;
    for (const QString& id : ids) {
        // The feed wraps each value in an object with a "label". Id and rating are enough for an
        // entry to be read as a review; an empty id list yields a page without entries, which ends
        // a full read.
        entries.append(QJsonObject{{"id", QJsonObject{{"label", id}}},
                                   {"im:rating", QJsonObject{{"label", "4"}}}});
    }
    return QJsonDocument(QJsonObject{{"feed", QJsonObject{{"entry", entries}}}}).toJson();
}

QStringList idsOf(const std::optional<QList<AppReview>>& reviews) {
    // An unloaded list and an empty one both come out empty here, so tests that must tell them
    // apart compare reviewList directly.
    QStringList ids;
    for (const AppReview& review : reviews.value_or(QList<AppReview>())) {
        ids.append(review.id);
    }
    return ids;
}

QString pagePath(int page, const char* sort) {
    return QStringLiteral("/us/rss/customerreviews/page=%1/id=42/sortby=%2/json")
        .arg(page)
        .arg(sort);
}

class CompetitorStoreTest : public test::AppStoreClientTest {
protected:
    CompetitorStoreTest()
        : store(client.get()) {}

    int requestsTo(const QString& prefix) const {
        int count = 0;
        for (const auto& request : server.requests()) {
            // Matches the start of the path, so one prefix covers every page and sort order of the
            // feed.
            count += request.path.startsWith(prefix) ? 1 : 0;
        }
        return count;
    }

    CompetitorStore store;
};

TEST_F(CompetitorStoreTest, OverlappingLoadsOfOneAppSendOneSetOfRequests) {
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody({42})));
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(200, feedOf({"r1", "r2"})));
    std::vector<QCoro::Task<void>> loads;
    // Both loads are started before either is awaited, and they differ in the case of the
    // storefront. The key "us|42" is already marked as loading before any event is processed,
    // which is how the second load can join the first.
    loads.push_back(store.loadDetail("42", "US"));
    loads.push_back(store.loadDetail("42", "us"));
    EXPECT_EQ(store.loading(), QSet<QString>({"us|42"}));
    runTask(awaitAll(std::move(loads)));

    EXPECT_EQ(requestsTo("/lookup"), 1);
    EXPECT_EQ(requestsTo("/us/rss/"), 1);
    EXPECT_EQ(server.requests("GET", "/lookup")[0].queryValue("country"), "us");
    EXPECT_EQ(store.detail("42", "US")->trackName, "App 42");
    // The storefront is folded to lower case, but the id is taken as written: a leading space
    // makes it a different app.
    EXPECT_FALSE(store.detail(" 42", "us"));
    EXPECT_EQ(idsOf(store.reviewList("42", "us", Sort::Recent)), QStringList({"r1", "r2"}));
    EXPECT_TRUE(store.loading().isEmpty());

    // A loaded record is never read again.
    int changes = 0;
    QObject::connect(&store, &CompetitorStore::changed, &store, [&changes] { ++changes; });
    runTask(store.loadDetail("42", "us"));
    // The total stays at the lookup and the review page of the first load.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(changes == 0);
}

TEST_F(CompetitorStoreTest, AFailedLookupKeepsItsTextAndTheFirstPageUntilARetrySucceeds) {
    server.answerInTurn(
        "GET", "/lookup",
        {FakeAnswer::json(200, appsBody({})), FakeAnswer::json(200, appsBody({42}))});
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(200, feedOf({"r1"})));
    // The lookup answers 200 with no results, which counts as a failure, while the review page
    // from the same load is kept.
    runTask(store.loadDetail("42", "us"));
    EXPECT_FALSE(store.detail("42", "us"));
    EXPECT_EQ(store.errors().value("us|42"),
              "iTunes lookup returned nothing for id 42 on the US storefront.");
    EXPECT_EQ(idsOf(store.reviewList("42", "us", Sort::Recent)), QStringList({"r1"}));

    // The retry repeats what failed and no more: the lookup is asked again, the error is cleared,
    // and the review feed still has its single request.
    runTask(store.loadDetail("42", "us"));
    EXPECT_TRUE(store.detail("42", "us"));
    EXPECT_TRUE(store.errors().isEmpty());
    EXPECT_EQ(requestsTo("/us/rss/"), 1);
}

TEST_F(CompetitorStoreTest, FailedFirstPagesAreKeptAsFailuresAndReadAgain) {
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody({42})));
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(500, "{}"));
    server.answer("GET", pagePath(1, "mosthelpful"), FakeAnswer::json(500, "{}"));
    runTask(store.loadDetail("42", "us"));
    // No value means that the page was not obtained. An empty list, as at the end of this test,
    // means that it was read and holds no reviews.
    EXPECT_EQ(store.reviewList("42", "us", Sort::Recent), std::nullopt);
    EXPECT_TRUE(store.firstPageFailed("42", "us", Sort::Recent));
    runTask(store.loadHelpful("42", "US"));
    EXPECT_EQ(store.reviewList("42", "us", Sort::Helpful), std::nullopt);
    EXPECT_TRUE(store.firstPageFailed("42", "us", Sort::Helpful));

    // The new answer replaces the failing one for this path, so loading again must both store the
    // reviews and clear the failure mark.
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(200, feedOf({"r1"})));
    runTask(store.loadFirstPage("42", "us", Sort::Recent));
    EXPECT_EQ(idsOf(store.reviewList("42", "us", Sort::Recent)), QStringList({"r1"}));
    EXPECT_FALSE(store.firstPageFailed("42", "us", Sort::Recent));
    server.answer("GET", pagePath(1, "mosthelpful"), FakeAnswer::json(200, feedOf({})));
    runTask(store.loadHelpful("42", "us"));
    EXPECT_EQ(store.reviewList("42", "us", Sort::Helpful), QList<AppReview>());
}

TEST_F(CompetitorStoreTest, AFullReadWhosePageFailsKeepsNothing) {
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(200, feedOf({"r1"})));
    server.answer("GET", pagePath(2, "mostrecent"), FakeAnswer::json(503, "{}"));
    runTask(store.loadAllReviews("42", "us", Sort::Recent));
    // Page 1 was read well, but its review must not pass for the complete list once page 2 has
    // failed.
    EXPECT_FALSE(store.hasAllReviews("42", "us", Sort::Recent));
    EXPECT_FALSE(store.readingPage("42", "us", Sort::Recent));
}

TEST_F(CompetitorStoreTest, AFullReadStopsAtAnEmptyPageOrThePageTen) {
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(200, feedOf({"r1"})));
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody({42})));
    runTask(store.loadDetail("42", "us"));
    // The feed has changed since r1 was stored. The full read starts again at page 1, finds it
    // empty and replaces the old list with an empty one.
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(200, feedOf({})));
    runTask(store.loadAllReviews("42", "us", Sort::Recent));
    EXPECT_TRUE(store.hasAllReviews("42", "us", Sort::Recent));
    EXPECT_EQ(store.reviewList("42", "us", Sort::Recent), QList<AppReview>());
    EXPECT_FALSE(store.hasAllReviews("42", "us", Sort::Helpful));

    // A feed that never runs dry, repeating one review on every page.
    server.handle("GET", "/us/rss/customerreviews/*", [](const test::ReceivedRequest& request) {
        // Splitting "/us/rss/customerreviews/page=3/..." at the slashes gives an empty field 0 and
        // "page=3" as field 4; the part after the equals sign is "3".
        const QString page = request.path.section('/', 4, 4).section('=', 1);
        return FakeAnswer::json(200, feedOf({"same", "p" + page, "p" + page}));
    });
    server.clearLog();
    QList<std::optional<int>> progress;
    // Samples the page counter at each change, so the order of signals is checked as well as their
    // values.
    QObject::connect(&store, &CompetitorStore::changed, &store,
                     [&] { progress.append(store.readingPage("42", "us", Sort::Helpful)); });
    runTask(store.loadAllReviews("42", "us", Sort::Helpful));
    ASSERT_EQ(server.requests().size(), 10);
    EXPECT_EQ(server.requests().last().path, pagePath(10, "mosthelpful"));
    const QStringList ids = idsOf(store.reviewList("42", "us", Sort::Helpful));
    // Each page sends "same" once and its own id twice. Duplicates are dropped within a page and
    // across pages, which leaves 1 + 10 = 11 in order of first appearance.
    EXPECT_EQ(ids.size(), 11);
    EXPECT_EQ(ids.mid(0, 3), QStringList({"same", "p1", "p2"}));
    // Twelve changes: 0 at the start, one for each of the ten pages, and no value once the read is
    // over.
    const QList<std::optional<int>> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, std::nullopt};
    EXPECT_EQ(progress, expected);
}

TEST_F(CompetitorStoreTest, ACancelledFullReadKeepsNothing) {
    server.answer("GET", pagePath(1, "mostrecent"), FakeAnswer::json(200, feedOf({"r1"})));
    server.answer("GET", pagePath(2, "mostrecent"), FakeAnswer::json(200, feedOf({})));
    CancellationToken token;
    // Cancelled before the load begins, so the read has to notice a token that is already set.
    token.cancel();
    runTask(store.loadAllReviews("42", "us", Sort::Recent, token));
    EXPECT_FALSE(store.hasAllReviews("42", "us", Sort::Recent));
    EXPECT_FALSE(store.readingPage("42", "us", Sort::Recent));

    server.clearLog();
    runTask(store.loadAllReviews("42", "us", Sort::Recent));
    // The second read begins at page 1, so nothing of the cancelled one is resumed, and it stops
    // at the empty page 2.
    EXPECT_EQ(server.requests().first().path, pagePath(1, "mostrecent"));
    EXPECT_EQ(idsOf(store.reviewList("42", "us", Sort::Recent)), QStringList({"r1"}));
}

} // namespace
} // namespace vantora
