/*
 * Checks the search-top store around its fills: how it folds keys, when it signals a change, how
 * it looks up an app's own rating count, and how its tasks end once the store is gone. Tests of
 * the last kind start a task, destroy the store while the task is suspended, then turn the event
 * loop or move the test clock until the task ends. Lookups go through the fake server, whose
 * request count shows whether a call asked again, joined a request under way or used what was
 * known.
 */
#include <memory>

#include <QCoreApplication>

#include "appstore/SearchTopStore.h"
#include "support/AppStoreTestSupport.h"
#include "support/Latch.h"
#include "support/PoolHold.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::runTask;

// Texts are derived from the name, so two entries made with the same arguments compare equal.
SearchTop::Entry entry(const QString& id, const QString& name, qint64 ratings = 1000) {
    return {id, name, ratings, QStringLiteral("Weather"), QStringLiteral("About ") + name};
}

// Two calls with the same date give equal tops, which the test of repeated setTops calls relies
// on.
SearchTop topOf(const QString& date) {
    SearchTop top;
    top.date = date;
    top.entries = {entry("1", "Tide Chart Pro"), entry("2", "Fishing Log")};
    top.names = {"Tide Chart Pro", "Fishing Log"};
    top.resultCount = 2;
    return top;
}

TEST(SearchTopKeyTest, FoldsTheStorefrontAndTheEndsOfTheSearchOnly) {
    struct Case {
        QString storefront;
        QString search;
        QString key;
    };
    // Spaces, tabs, the no-break space and the ideographic space are trimmed at the ends, but a
    // line feed is not, and inner double spaces stay. Capitals are lowered beyond ASCII too, as in
    // "ÄPFEL".
    for (const Case& c : {
             Case{"US", " Tide Chart ", "us|tide chart"},
             Case{"gb", "\t\u00a0Tide  Chart\u3000", "gb|tide  chart"},
             Case{"us", "tide\n", "us|tide\n"},
             Case{"DE", "ÄPFEL", "de|äpfel"},
         }) {
        SCOPED_TRACE(c.search.toStdString());
        EXPECT_EQ(SearchTopStore::searchKey(c.storefront, c.search), c.key);
    }
    // An app key folds only the storefront; the id goes in as given, leading space included.
    EXPECT_EQ(SearchTopStore::appKey(" 42", "US"), "us| 42");
}

class SearchTopStoreTest : public test::AppStoreClientTest {
protected:
    SearchTopStoreTest()
        : store(client.get(), cache) {}

    SearchTopStore store;
};

TEST_F(SearchTopStoreTest, AStoreThatGoesWhileItsDiskIsReadIsNotTouchedAfter) {
    auto going = std::make_unique<SearchTopStore>(client.get(), cache);
    QCoro::Task<void> restoring = going->restore("us", {"tide chart", "fishing log"});
    // The store waits for its reads to end as it goes; their answers come on a later turn.
    going.reset();
    // Posted events are delivered by hand, since no event loop runs here to resume the suspended
    // restore.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(restoring.isReady());
}

TEST_F(SearchTopStoreTest, AStoreThatGoesWhileAFillWaitsItsTurnIsNotTouchedAfter) {
    auto going = std::make_unique<SearchTopStore>(client.get(), cache);
    // Another fill of the storefront holds it, so this one reads its cache and then waits.
    going->setFilling({{"us", {0, 1}}});
    QCoro::Task<void> filling = going->startJudgedFill("us", {"tide chart"}, false);
    // A pending timer on the test clock shows that the fill has read its cache and reached its
    // wait; destroying the store sooner would test another moment.
    ASSERT_TRUE(test::waitUntil([&] { return clock.pendingTimers() > 0; }));
    EXPECT_TRUE(going->busy());
    EXPECT_TRUE(going->read().contains("us|tide chart"));
    going.reset();
    // The wait looks again on its next tick, at a store that is gone.
    clock.advance(1);
    ASSERT_TRUE(test::waitUntil([&] { return filling.isReady(); }));
}

TEST_F(SearchTopStoreTest, AFillIsBusyFromItsStartToItsEnd) {
    store.setTops({{"us|tide chart", topOf(clock.today())}});
    // The workers held, the fill waits for its searches to be keyed: nothing shows in filling()
    // yet.
    test::PoolHold hold;
    QCoro::Task<void> filling = store.startJudgedFill("us", {"tide chart"}, false);
    EXPECT_TRUE(store.filling().isEmpty());
    EXPECT_TRUE(store.busy());
    hold.release();
    // The fill has a fresh top and no judging asked for, so it ends without a request.
    runVirtual(std::move(filling));
    EXPECT_FALSE(store.busy());
}

TEST_F(SearchTopStoreTest, ReadsFindWhatWasKeptUnderTheFoldedKey) {
    int changes = 0;
    QObject::connect(&store, &SearchTopStore::changed, &store, [&changes] { ++changes; });
    store.setTops({{"us|tide chart", topOf("2026-12-01")}});
    EXPECT_EQ(changes, 1);
    store.setTops({{"us|tide chart", topOf("2026-12-01")}});
    // Setting equal tops again sends no signal, so listeners are told of real changes only.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store.top("US", "  TIDE Chart "), topOf("2026-12-01"));
    EXPECT_FALSE(store.top("gb", "tide chart"));
}

TEST_F(SearchTopStoreTest, OwnRatingsAreLookedUpOnceAndMissingAppsStayUnknown) {
    server.answerInTurn("GET", "/lookup",
                        {FakeAnswer::json(200, appsBody({})), FakeAnswer::json(200, appsBody({42})),
                         FakeAnswer::json(200, R"({"results":[{"trackId":7,"trackName":"Seven",)"
                                               R"("userRatingCount":311}]})")});
    // The first reply finds no app, which leaves the count unknown instead of 0, so the next call
    // asks again.
    runTask(store.ensureLookup("42", "US"));
    EXPECT_FALSE(store.ownRatingCount("42", "us"));
    EXPECT_EQ(server.requests()[0].queryValue("country"), "us");

    runTask(store.ensureLookup("42", "US"));
    EXPECT_EQ(store.ownRatingCount("42", "us"), 0);
    // A count of 0 is a known answer, so this call sends nothing and the total stays at two
    // requests.
    runTask(store.ensureLookup("42", "us"));
    EXPECT_EQ(server.requests().size(), 2);

    runTask(store.ensureLookup("7", "us"));
    EXPECT_EQ(store.ownRatingCount("7", "US"), 311);
}

TEST_F(SearchTopStoreTest, AnOwnLookupUnderWayIsJoinedAndWaitedForOnlySoLong) {
    const auto held = std::make_shared<test::Latch>();
    server.handle("GET", "/lookup", [held](const test::ReceivedRequest&) {
        held->wait();
        return FakeAnswer::json(200, appsBody({42}));
    });
    // The limit ends only this caller's wait; the request goes on and stays listed under its app
    // key for others to join.
    runVirtual(store.ensureLookup("42", "us", 5));
    EXPECT_TRUE(store.ownLookups().contains(SearchTopStore::appKey("42", "us")));
    // The wait ran out in virtual time while the request still travels on a real socket: the
    // count is read once the server has it.
    ASSERT_TRUE(test::waitUntil([&] { return server.requests("GET", "/lookup").size() == 1; }));
    runVirtual(store.ensureLookup("42", "us", 5));
    EXPECT_EQ(server.requests("GET", "/lookup").size(), 1);

    held->countDown();
    // With the latch open, this call waits for the request already under way, so one request has
    // served three calls.
    runTask(store.ensureLookup("42", "us"));
    EXPECT_TRUE(store.ownLookups().isEmpty());
    EXPECT_EQ(store.ownRatingCount("42", "us"), 0);
    EXPECT_EQ(server.requests("GET", "/lookup").size(), 1);
}

TEST_F(SearchTopStoreTest, AnOwnLookupThatTimesOutIsNotStartedAgainDuringThePause) {
    FakeAnswer silent = FakeAnswer::json(200, appsBody({42}));
    // Ten minutes is far longer than the client waits, so the lookup ends by its timeout.
    silent.delayMs = 600000;
    server.answer("GET", "/lookup", silent);
    remakeClient(1000, std::nullopt, 0.2);
    // The fixture's store was built with the earlier client's pointer, so the new client needs a
    // store of its own.
    SearchTopStore own(client.get(), cache);

    runTask(own.ensureLookup("42", "us"));
    EXPECT_FALSE(own.ownRatingCount("42", "us"));
    EXPECT_TRUE(client->isUnreachable(client->endpoints().storeBaseUrl));
    // The request timed out on the client's side; the server may log it a moment later.
    ASSERT_TRUE(test::waitUntil([&] { return server.requests("GET", "/lookup").size() == 1; }));
    runTask(own.ensureLookup("42", "us"));
    EXPECT_EQ(server.requests("GET", "/lookup").size(), 1);

    // The clock moves by exactly the pause, after which the next lookup goes out, and its success
    // clears the unreachable mark.
    clock.advance(AppStoreClient::unreachablePauseSeconds);
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody({42})));
    runTask(own.ensureLookup("42", "us"));
    EXPECT_EQ(own.ownRatingCount("42", "us"), 0);
    EXPECT_EQ(server.requests("GET", "/lookup").size(), 2);
    EXPECT_FALSE(client->isUnreachable(client->endpoints().storeBaseUrl));
}

} // namespace
} // namespace vantora
