/*
 * Runs judged fills of a search-top store against a fake HTTP server and a test clock, then checks
 * what went over the network and what the store holds. A fill first reads tops from /search where
 * the store has none or a stale one, and then, when judging is asked for, posts the apps of the
 * tops to the classifier and keeps its answers per app. Tests seed tops, answers and server
 * replies before the fill starts, since the fill decides from them what to ask. The server's
 * request log grows through a test, so a second round is counted only after the log is cleared.
 */
#include <memory>
#include <vector>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "account/AccessGrant.h"
#include "account/TokenBroker.h"
#include "account/VantoraAPIClient.h"
#include "appstore/SearchTopStore.h"
#include "platform/Async.h"
#include "platform/DayString.h"
#include "support/AppStoreTestSupport.h"
#include "support/Latch.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::ReceivedRequest;

// The path that judgings are posted to; tests script, hold and count them by it.
const QString kNolvex = QStringLiteral("/api/v1/nolvex");

// A classifier answer that says yes with the given probability to every question it is asked,
// leaving out the questions whose index is listed.
FakeAnswer answerAll(const ReceivedRequest& request, double yes, QList<int> skipped = {}) {
    QJsonObject answers;
    const QStringList ids = request.jsonBody().value("questions").toObject().keys();
    for (const QString& id : ids) {
        // An id such as "built_for_1" splits at the underscores into fields 0, 1 and 2, so the
        // part from field 2 on is "1" and the index is 1.
        const int index = id.section('_', 2).toInt();
        // A skipped question still gets an entry, but one without the "noul" number, so the reply
        // names each id asked while that one app gets no probability.
        answers.insert(id, skipped.contains(index) ? QJsonObject{{"type", "noul"}}
                                                   : QJsonObject{{"noul", yes}});
    }
    return FakeAnswer::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson());
}

// The store is built from the base fixture's client and cache, which are therefore made before it
// and torn down after it.
class SearchTopFillTest : public test::AppStoreClientTest {
protected:
    // Unless a test replaces this reply, a search finds the three apps 1, 2 and 3.
    SearchTopFillTest()
        : store(client.get(), cache) {
        server.answer("GET", "/search", FakeAnswer::json(200, appsBody({1, 2, 3})));
    }
    // Disk work the store has begun ends here, before the store and then the base fixture's parts
    // are destroyed.
    ~SearchTopFillTest() override { store.waitForDisk(); }

    // Judging on behalf of a signed-in account whose grant runs for another hour.
    void signIn() { signIn(store); }
    // Takes the store to sign in, so a test that makes and destroys a store of its own can use it
    // too.
    void signIn(SearchTopStore& judging) {
        // The expiry is counted from the test clock, the same one the dates in these tests come
        // from, and not from the system's time.
        const double now = double(clock.now().toSecsSinceEpoch());
        auto broker =
            TokenBroker::create("device-1", "secret-1", VantoraAPIClient(server.baseUrl()),
                                AccessGrant{"t1", now + 3600, std::nullopt});
        // The callback captures one JudgeAuth and hands it out at each call, so the judgings of a
        // store go through the same broker.
        judging.setJudgeAuth([auth = JudgeAuth::proxy(broker)] { return auth; });
    }

    // Runs the fill to its end, so the lines after a call see its final state. The storefront is
    // given as "US" while the tests look under "us", which makes them rely on the key folding the
    // storefront.
    void fill(const QStringList& searches, bool judge, CancellationToken token = {}) {
        runVirtual(store.startJudgedFill("US", searches, judge, token));
    }

    // Goes through a day number, so month and year ends need no care: with today at 2026-03-01,
    // one day ago is 2026-02-28. The clock's date must parse, as the result is used unchecked.
    QString daysAgo(qint64 days) const {
        return dayString(*dayNumber(QStringView(clock.today())) - days);
    }

    // Taken from the server's log and not from the store, so a search read twice shows up twice.
    QStringList searchedTerms() const {
        QStringList terms;
        for (const auto& request : server.requests("GET", "/search")) {
            terms.append(request.queryValue("term"));
        }
        return terms;
    }

    // Holds one state for each classifier request logged, so its size is the number of calls made,
    // repeated attempts included.
    QList<QJsonObject> classifierStates() const {
        QList<QJsonObject> states;
        for (const auto& request : server.requests("POST", kNolvex)) {
            states.append(request.jsonBody().value("state").toObject());
        }
        return states;
    }

    // Every (done, total) the storefront's fill published, and whether it was gone at the end.
    void followProgress() {
        QObject::connect(&store, &SearchTopStore::changed, &store, [this] {
            // The signal also tells of changes to the tops, so a pair is kept only when it differs
            // from the last one: (0, 2), (0, 2), (1, 2) is recorded as (0, 2), (1, 2).
            const auto found = store.filling().constFind("us");
            if (found != store.filling().constEnd() &&
                (progress.isEmpty() || progress.last() != *found)) {
                progress.append(*found);
            }
        });
    }

    // The top holds apps 1 and 2, so an answer table needs fresh entries for both before a judging
    // has nothing left to ask.
    SearchTop topDated(const QString& date) const {
        return SearchTop::fromResults(date, {app(1), app(2)});
    }
    static ITunesApp app(qint64 id) {
        ITunesApp app;
        app.trackId = id;
        app.trackName = QStringLiteral("App %1").arg(id);
        return app;
    }

    SearchTopStore store;
    // Stays empty until followProgress connects the recorder; the connection then lasts, so a
    // second round needs the list cleared first.
    QList<SearchTopStore::Progress> progress;
};

TEST_F(SearchTopFillTest, ReadsARepeatedSearchOnceUnderItsFirstForm) {
    // The first two searches share the key "us|tide chart", so one request goes out, worded as the
    // first of them.
    fill({"Tide Chart", "tide chart ", "Moon"}, false);
    EXPECT_EQ(searchedTerms(), QStringList({"Tide Chart", "Moon"}));
    const auto request = server.requests("GET", "/search").first();
    EXPECT_EQ(request.queryValue("country"), "us");
    EXPECT_EQ(request.queryValue("limit"), "100");
    const auto top = store.top("us", "tide chart");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->date, clock.today());
    EXPECT_EQ(top->entries.size(), 3);
    EXPECT_TRUE(store.filling().isEmpty());
    EXPECT_TRUE(store.asking().isEmpty());

    // Kept in the "searchtop" cache, and not in the search answers' own.
    store.waitForDisk();
    // The file is named after the folded key, not after the spelling that was sent.
    const auto saved = cache->read("searchtop", cacheFileKey({"us|tide chart"}));
    ASSERT_TRUE(saved);
    EXPECT_EQ(SearchTop::decode(*saved), *top);
    EXPECT_FALSE(QDir(cache->root() + "/serp").exists());
}

TEST_F(SearchTopFillTest, ReadsAgainOnlyTopsOlderThanThreeDays) {
    // The two dates sit on either side of the limit: a top three days old still serves, one four
    // days old is read again.
    store.setTops({{"us|fresh", topDated(daysAgo(3))}, {"us|stale", topDated(daysAgo(4))}});
    followProgress();
    fill({"fresh", "stale", "new"}, false);
    EXPECT_EQ(searchedTerms(), QStringList({"stale", "new"}));
    EXPECT_EQ(store.top("us", "fresh")->date, daysAgo(3));
    EXPECT_EQ(store.top("us", "stale")->date, clock.today());
    // The total counts the searches that need work, so "fresh" is left out and three searches
    // given make a total of 2.
    const QList<SearchTopStore::Progress> expected{{0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(store.filling().isEmpty());

    // Nothing left to do: no progress entry at all.
    progress.clear();
    server.clearLog();
    // The first round dated "stale" today, so neither search is due now.
    fill({"fresh", "stale"}, false);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(SearchTopFillTest, RestoresTheCacheOnceAndMemoryWins) {
    const QString fileKey = cacheFileKey({"us|cached"});
    // Three files are set up: a very old top with its answers, a top newer than the one memory
    // will hold, and a file cut off in the middle of its JSON.
    cache->write(topDated(daysAgo(200)).encode(), "searchtop", fileKey);
    cache->write(encodeAimTable({{"1", AimAnswer{0.5, daysAgo(200)}}}), "aim", fileKey);
    cache->write(topDated(daysAgo(1)).encode(), "searchtop", cacheFileKey({"us|recorded"}));
    cache->write("{\"date\":", "searchtop", cacheFileKey({"us|broken"}));

    store.setTops({{"us|recorded", topDated(daysAgo(2))}});
    runVirtual(store.restore("US", {"cached", "Recorded", "broken"}));
    EXPECT_EQ(store.top("us", "cached")->date, daysAgo(200));
    EXPECT_EQ(store.aims().value("us|cached").value("1").value, 0.5);
    // Memory holds a top two days old and the file one a day old, yet memory's stays: the restore
    // does not compare dates.
    EXPECT_EQ(store.top("us", "recorded")->date, daysAgo(2));
    EXPECT_FALSE(store.top("us", "broken"));
    // The broken file counts as read too, so having no top after a restore does not mean the key
    // was left out.
    EXPECT_EQ(store.read(), QSet<QString>({"us|cached", "us|recorded", "us|broken"}));

    // A file's age does not matter, only the date inside it.
    fill({"cached"}, false);
    // The restored top is 200 days old, so it can be shown but is still due, and the fill replaces
    // it.
    EXPECT_EQ(searchedTerms(), QStringList({"cached"}));
    EXPECT_EQ(store.top("us", "cached")->date, clock.today());
}

TEST_F(SearchTopFillTest, AFailedSearchEndsTheReadingQuietly) {
    // "a" gets the good reply and "b" the failure, after which "c", "d" and "e" are not asked for.
    server.answerInTurn("GET", "/search",
                        {FakeAnswer::json(200, appsBody({1})), FakeAnswer::json(400, "{}")});
    store.setTops({{"us|c", topDated(daysAgo(9))}});
    fill({"a", "b", "c", "d", "e"}, false);
    EXPECT_EQ(searchedTerms(), QStringList({"a", "b"}));
    EXPECT_TRUE(store.top("us", "a"));
    EXPECT_FALSE(store.top("us", "b"));
    // A stale top stays in place when the reading stops before its turn, so an old result is not
    // lost to a failed fill.
    EXPECT_EQ(store.top("us", "c")->date, daysAgo(9));
    EXPECT_TRUE(store.filling().isEmpty());
}

TEST_F(SearchTopFillTest, StopsReadingWhileTheProgramIsBusy) {
    // The program counts as busy from the start, so the fill ends before its first request and
    // must still clear its progress entry.
    store.setIsBusy([] { return true; });
    fill({"a", "b"}, false);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(store.filling().isEmpty());
}

TEST_F(SearchTopFillTest, ASecondFillOfAStorefrontWaitsForTheFirst) {
    server.answer("GET", "/search", [] {
        FakeAnswer answer = FakeAnswer::json(200, appsBody({1}));
        // The delay keeps the first fill at work while the other two start; an instant reply could
        // let it end before they overlap.
        answer.delayMs = 300;
        return answer;
    }());
    std::vector<QCoro::Task<void>> fills;
    fills.push_back(store.startJudgedFill("us", {"a", "b"}, false));
    fills.push_back(store.startJudgedFill("US", {"b", "c"}, false));
    fills.push_back(store.startJudgedFill("gb", {"a"}, false));
    runVirtual(awaitAll(std::move(fills)));
    // "b" was read by the first fill, so the second found it fresh.
    QStringList terms = searchedTerms();
    // The "gb" fill runs beside the "us" ones, so the order of arrival is not fixed and the terms
    // are sorted before comparing. The two "a" entries are one for each storefront.
    terms.sort();
    EXPECT_EQ(terms, QStringList({"a", "a", "b", "c"}));
    EXPECT_TRUE(store.top("gb", "a"));
    EXPECT_TRUE(store.filling().isEmpty());

    // A waiting fill that is cancelled returns at once.
    store.setFilling({{"us", {0, 1}}});
    CancellationToken token;
    token.cancel();
    server.clearLog();
    fill({"z"}, false, token);
    EXPECT_TRUE(server.requests().isEmpty());
}

// A store may go while its fill waits on the network: what comes back then, an answer or a
// failure, touches nothing of the store, the fill asks nothing more, and a judging still waiting
// for its turn is not started.
TEST_F(SearchTopFillTest, AStoreThatGoesWhileItsFillWaitsOnTheNetworkIsNotTouchedAfter) {
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        test::FakeHttpServer::Handler answer;
        // Searches with fresh tops to judge, or without tops to read.
        bool judging;
        QStringList searches;
        // Requests under way when the store goes.
        int held;
    };
    const auto answered = [](const ReceivedRequest&) {
        return FakeAnswer::json(200, appsBody({1, 2, 3}));
    };
    const auto failed = [](const ReceivedRequest&) { return FakeAnswer::json(400, "{}"); };
    const auto judged = [](const ReceivedRequest& request) { return answerAll(request, 0.5); };
    // Searches are read one at a time, so one request is held there; judgings run three at once,
    // so of four searches three are held and "d" is still queued.
    const Case cases[] = {
        {"an answered search", "GET", "/search", answered, false, {"a", "b"}, 1},
        {"a failed search", "GET", "/search", failed, false, {"a", "b"}, 1},
        {"an answered judging", "POST", kNolvex, judged, true, {"a"}, 1},
        {"a judging waiting for its turn", "POST", kNolvex, judged, true, {"a", "b", "c", "d"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        server.handle(c.method, c.path, c.answer);
        const auto released = std::make_shared<test::Latch>();
        server.hold(c.method, c.path, released);
        auto going = std::make_unique<SearchTopStore>(client.get(), cache);
        signIn(*going);
        if (c.judging) {
            // Tops dated today leave nothing to read, which brings the fill straight to its
            // judgings.
            QHash<QString, SearchTop> tops;
            for (const QString& search : c.searches) {
                tops.insert(SearchTopStore::searchKey("us", search), topDated(clock.today()));
            }
            going->setTops(tops);
        }
        QCoro::Task<void> filling = going->startJudgedFill("us", c.searches, c.judging);
        // The store may go only once the requests are with the server; destroyed earlier, it would
        // leave the fill with nothing under way to come back from.
        ASSERT_TRUE(test::waitUntil(
            [&] { return server.requests(c.method, c.path).size() == qsizetype(c.held); }));
        // The store goes before the latch opens, so the held replies are sure to arrive after its
        // end. The fill's task outlives it and must still finish.
        going.reset();
        released->countDown();
        runVirtual(std::move(filling));
        server.hold(c.method, c.path, nullptr);
        // The count is the same as before the store went: neither the second search nor the queued
        // fourth judging was sent.
        EXPECT_EQ(server.requests(c.method, c.path).size(), c.held);
    }
}

TEST_F(SearchTopFillTest, JudgesTheTopAppsOfEachSearchAsTheCallerWroteIt) {
    signIn();
    // The question with index 1 is left unanswered, which is app 2, the second in the top.
    server.handle("POST", kNolvex,
                  [](const ReceivedRequest& request) { return answerAll(request, 0.75, {1}); });
    followProgress();
    fill({" Tide Chart"}, true);

    ASSERT_EQ(classifierStates().size(), 1);
    const auto call = server.requests("POST", kNolvex).first().jsonBody();
    EXPECT_EQ(call.value("questions").toObject().keys(),
              QStringList({"built_for_0", "built_for_1", "built_for_2"}));
    const QJsonObject search = call.value("state").toObject().value("search").toObject();
    // The key is folded to "us|tide chart", but the classifier gets the words with their leading
    // space and the storefront in capitals, as the caller gave them.
    EXPECT_EQ(search.value("text").toString(), " Tide Chart");
    EXPECT_EQ(search.value("storefront").toString(), "US");

    const SearchTopStore::AimTable answers = store.aims().value("us|tide chart");
    EXPECT_EQ(answers.value("1"), (AimAnswer{0.75, clock.today()}));
    EXPECT_FALSE(answers.contains("2"));
    EXPECT_TRUE(answers.contains("3"));
    EXPECT_TRUE(store.asking().isEmpty());
    // The search is both read and judged, yet it counts as one step in the total.
    const QList<SearchTopStore::Progress> expected{{0, 1}, {1, 1}};
    EXPECT_EQ(progress, expected);
    store.waitForDisk();
    const auto saved = cache->read("aim", cacheFileKey({"us|tide chart"}));
    ASSERT_TRUE(saved);
    EXPECT_EQ(decodeAimTable(*saved), answers);

    // The app left unanswered is asked about alone next time, with its place in the top.
    server.clearLog();
    // The top was read today, so this round only judges, and only the app that has no answer yet.
    fill({"tide chart"}, true);
    ASSERT_EQ(classifierStates().size(), 1);
    const auto again = server.requests("POST", kNolvex).first().jsonBody();
    // Questions are numbered within a call, so app 2 is now question 0 while its position stays 2.
    // The handler leaves out only index 1, so this time app 2 gets its answer.
    EXPECT_EQ(again.value("questions").toObject().keys(), QStringList({"built_for_0"}));
    const QJsonArray listed = again.value("state").toObject().value("top_results").toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].toObject().value("position").toInt(), 2);
    EXPECT_EQ(listed[0].toObject().value("name").toString(), "App 2");
    // The new answer joins the two already kept instead of replacing the table.
    EXPECT_EQ(store.aims().value("us|tide chart").size(), 3);
}

TEST_F(SearchTopFillTest, AnswersServeForSixtyDays) {
    signIn();
    server.handle("POST", kNolvex,
                  [](const ReceivedRequest& request) { return answerAll(request, 0.5); });
    store.setTops({{"us|a", topDated(clock.today())}, {"us|b", topDated(clock.today())}});
    // Sixty days is the last age that serves. Search "a" has ages 60 and 1 and needs no call; "b"
    // has an answer aged 61, so it alone is judged.
    store.setAims({{"us|a", {{"1", {0.1, daysAgo(60)}}, {"2", {0.1, daysAgo(1)}}}},
                   {"us|b", {{"1", {0.1, daysAgo(61)}}, {"2", {0.1, daysAgo(60)}}}}});
    fill({"a", "b"}, true);
    EXPECT_TRUE(server.requests("GET", "/search").isEmpty());
    const auto states = classifierStates();
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states[0].value("search").toObject().value("text").toString(), "b");
    EXPECT_EQ(store.aims().value("us|b").value("1"), (AimAnswer{0.5, clock.today()}));
}

TEST_F(SearchTopFillTest, ARefusedAccountIsNeverAskedAgain) {
    signIn();
    server.answer("POST", kNolvex, FakeAnswer::json(401, "{}"));
    // The renewed token is refused as well: the account is signed out of the classifier.
    const double expiry = double(clock.now().toSecsSinceEpoch()) + 7200;
    server.answer("POST", "/api/v1/token",
                  FakeAnswer::json(200, QStringLiteral(R"({"accessToken":"t2","expiresAt":%1})")
                                            .arg(expiry, 0, 'f', 0)
                                            .toUtf8()));
    // Both apps of the top have a fresh answer, so "done" has nothing to ask even before the
    // refusal.
    SearchTopStore::AimTable fresh{{"1", {0.9, daysAgo(1)}}, {"2", {0.9, daysAgo(1)}}};
    store.setTops({{"us|a", topDated(clock.today())},
                   {"us|b", topDated(clock.today())},
                   {"us|c", topDated(clock.today())},
                   {"us|d", topDated(clock.today())},
                   {"us|done", topDated(clock.today())}});
    store.setAims({{"us|done", fresh}});
    fill({"a", "b", "c", "d", "done"}, true);
    EXPECT_TRUE(store.judgeRefused());
    EXPECT_TRUE(store.asking().isEmpty());
    // Three judgings ran at once; the fourth was still queued when the refusal came.
    for (const QJsonObject& state : classifierStates()) {
        EXPECT_NE(state.value("search").toObject().value("text").toString(), "d");
    }

    server.clearLog();
    followProgress();
    store.fillTopResults(topDated(daysAgo(5)), "us", "stale");
    // After a refusal the fill still reads stale tops but judges nothing. "a" has a fresh top and
    // no answers, yet it no longer counts, so the total is 1.
    fill({"stale", "a"}, true);
    EXPECT_EQ(searchedTerms(), QStringList({"stale"}));
    EXPECT_TRUE(classifierStates().isEmpty());
    const QList<SearchTopStore::Progress> expected{{0, 1}, {1, 1}};
    EXPECT_EQ(progress, expected);
}

TEST_F(SearchTopFillTest, AnOverloadedClassifierLeavesTheAppsForLater) {
    signIn();
    server.answer("POST", kNolvex, FakeAnswer::json(503, "{}"));
    fill({"a"}, true);
    // One search makes five posts here: a 503 is tried again, and after the fifth the judging
    // gives up without marking the account refused.
    EXPECT_EQ(server.requests("POST", kNolvex).size(), 5);
    EXPECT_FALSE(store.judgeRefused());
    EXPECT_FALSE(store.aims().contains("us|a"));
    EXPECT_TRUE(store.asking().isEmpty());
    // The top that was read is kept although its judging failed, so a later fill has only the
    // judging left to do.
    EXPECT_TRUE(store.tops().contains("us|a"));
}

TEST_F(SearchTopFillTest, BusyJudgingsStillCountTheirProgress) {
    signIn();
    store.setTops({{"us|a", topDated(clock.today())}, {"us|b", topDated(clock.today())}});
    store.setIsBusy([] { return true; });
    followProgress();
    fill({"a", "b"}, true);
    EXPECT_TRUE(server.requests().isEmpty());
    // Both tops are fresh, so the two steps are judgings; each is passed over while busy but still
    // counted, which brings the progress to its end.
    const QList<SearchTopStore::Progress> expected{{0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(store.asking().isEmpty());
    EXPECT_TRUE(store.filling().isEmpty());
}

} // namespace
} // namespace vantora
