/*
 * Runs whole niche and ranked-for explorations against a fake App Store on this machine and checks
 * what they ask, report and return. A test first sets the fake's answers for searches, lookup and
 * suggestions, then runs the coroutine to its end on a manual clock, and last reads the server's
 * request log, the collected reports and the results. Failures matter as much as answers: a search
 * may fail, stay silent or wait for the rate limiter, and the tests fix which of these end a run
 * and which leave it going.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "explore/ExploreError.h"
#include "explore/ExploreRuns.h"
#include "support/AppStoreTestSupport.h"
#include "support/SuggestionService.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::ReceivedRequest;

struct StoreApp {
    qint64 id;
    QString name;
    QString description;
};

// Genre and rating count are fixed, so ratings cannot decide an order in these tests, and expected
// apps can spell both out.
QJsonObject appJson(const StoreApp& app) {
    return QJsonObject{{"trackId", app.id},
                       {"trackName", app.name},
                       {"description", app.description},
                       {"genres", QJsonArray{"Health & Fitness"}},
                       {"userRatingCount", 10}};
}

// Serves searches and lookups alike, since both read the same shape. An empty list gives a valid
// answer with no results, which is enough to make a lookup fail.
QByteArray answerOf(const QList<StoreApp>& apps) {
    QJsonArray results;
    for (const StoreApp& app : apps) {
        results.append(appJson(app));
    }
    return QJsonDocument(QJsonObject{{"resultCount", results.size()}, {"results", results}})
        .toJson(QJsonDocument::Compact);
}

QList<StoreApp> numbered(const QList<qint64>& ids) {
    QList<StoreApp> apps;
    for (qint64 id : ids) {
        apps.append({id, QStringLiteral("App %1").arg(id), {}});
    }
    return apps;
}

// Runs a task on virtual time that stands still from the first wait on the clock until that
// many seconds have passed on the wall clock too, and then moves as runVirtual moves it: a wait
// for the search limiter that lasts past a silence counted on either clock.
template<typename T>
T runVirtualHeldAtFirstWait(ManualClock& clock, QCoro::Task<T> task, double heldSeconds) {
    QElapsedTimer held;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&clock, &held, heldSeconds] {
        // Without a pending timer the task is waiting for something other than the clock, so
        // virtual time must not move under it.
        if (clock.pendingTimers() == 0) {
            return;
        }
        if (!held.isValid()) {
            held.start();
        } else if (held.elapsed() >= qint64(heldSeconds * 1000)) {
            // With one virtual second per millisecond tick, a wait of about a minute passes in
            // some sixty ticks once the hold is over.
            clock.advance(1.0);
        }
    });
    ticker.start();
    // Not runVirtual, which would move the clock by itself during the hold. The ticker is declared
    // after the timer its lambda refers to, so it is destroyed first and cannot fire into a dead
    // one.
    return test::runTask(std::move(task));
}

class ExploreRunsTest : public test::AppStoreClientTest {
protected:
    // Store searches answered per term; terms named as failing get HTTP 500.
    void serveSearches(const QHash<QString, QList<StoreApp>>& answers,
                       const QSet<QString>& failing = {}) {
        // Both tables are captured by copy because the handler is called after this function has
        // returned. A term in neither gets a valid empty answer, and a term in both fails, since
        // the failing ones are checked first.
        server.handle("GET", "/search", [answers, failing](const ReceivedRequest& request) {
            const QString term = request.queryValue("term");
            if (failing.contains(term)) {
                return FakeAnswer::json(500, "{}");
            }
            return FakeAnswer::json(200, answerOf(answers.value(term)));
        });
    }

    void serveLookup(const StoreApp& app) {
        server.answer("GET", "/lookup", FakeAnswer::json(200, answerOf({app})));
    }

    QStringList searchedTerms() const {
        QStringList terms;
        for (const ReceivedRequest& request : server.requests("GET", "/search")) {
            terms.append(request.queryValue("term"));
        }
        return terms;
    }

    // Passes the storefront in upper case, while the requests are expected to carry "us". Reports
    // add up over several runs in one test, so a test that loops clears them first.
    ExploreResults niche(const ExploreSeed& seed) {
        return runVirtual(Explore::runNiche(
            seed, "US", client.get(), [this](const auto& report) { reports.append(report); }));
    }

    // Collects the name of each search whose top list is handed over, which tells the answered
    // searches from the failed ones.
    ExploreResults rankedFor(const QString& appId, const QMap<QString, QString>& ownApps,
                             const QStringList& followed) {
        return runVirtual(Explore::runRankedFor(
            appId, "US", ownApps, followed, client.get(),
            [this](const QString& search, const SearchTop&) { tops.append(search); },
            [this](const auto& report) { reports.append(report); }));
    }

    QList<ExploreProgress> reportsOf(const QString& message) const {
        QList<ExploreProgress> found;
        for (const ExploreProgress& report : reports) {
            if (report.message == message) {
                found.append(report);
            }
        }
        return found;
    }

    QList<ExploreProgress> reports;
    QStringList tops;
};

TEST_F(ExploreRunsTest, WordsWithoutPromptsEndBeforeAnyRequest) {
    try {
        niche(ExploreSeed::parse("  \n "));
        // FAIL returns from the test, so the checks after the catch run only if an ExploreError
        // was thrown.
        FAIL() << "expected nothingToSearch";
    } catch (const ExploreError& error) {
        EXPECT_EQ(error.kind(), ExploreError::Kind::nothingToSearch);
        EXPECT_STREQ(error.what(), "Type a few words about the niche, or paste an App Store link.");
    }
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ExploreRunsTest, NicheRunThatTheStoreNeverAnsweredFailsInsteadOfFindingNothing) {
    // Every search and every autocomplete request fails; the typed words alone are no finding.
    serveSearches({}, {"white noise", "noise", "white"});
    try {
        niche(ExploreSeed::parse("white noise"));
        FAIL() << "expected searchUnavailable";
    } catch (const ExploreError& error) {
        EXPECT_EQ(error.kind(), ExploreError::Kind::searchUnavailable);
        EXPECT_STREQ(error.what(), "Apple's search stopped answering. Try again in a few minutes.");
    }
    EXPECT_FALSE(searchedTerms().isEmpty());
}

TEST_F(ExploreRunsTest, NicheRunWithTheStoreOutOfReachFailsAtItsSearchesWithoutCountingApps) {
    // Nothing listens on the closed port; the fake's searches answer after the run gave up.
    const QUrl closed = test::FakeHttpServer::refusingUrl();
    server.answer("GET", "/search", FakeAnswer{200, {}, answerOf({}), 20000});
    struct Case {
        const char* name;
        QUrl store;
    };
    const Case cases[] = {{"refused", closed}, {"silent", server.baseUrl()}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        reports.clear();
        // Shares the fixture's cache and limiter and replaces just the addresses, so the two cases
        // differ in nothing but how the store stays away.
        AppStoreClient unreachable(cache, limiter, AppStoreEndpoints{entry.store, entry.store});
        try {
            // The last argument is the silence in seconds after which the run gives up; at 0.5 it
            // ends long before the fake's delayed answer.
            runVirtual(Explore::runNiche(
                ExploreSeed::parse("white noise"), "us", &unreachable,
                [this](const auto& report) { reports.append(report); }, {}, 0.5));
            FAIL() << "expected searchUnavailable";
        } catch (const ExploreError& error) {
            EXPECT_EQ(error.kind(), ExploreError::Kind::searchUnavailable);
        }
        QStringList messages;
        for (const ExploreProgress& report : std::as_const(reports)) {
            messages.append(report.message);
        }
        // Only the searching was reported, and it never counted a search as done.
        EXPECT_EQ(messages, QStringList{"Searching the store for apps"});
    }
    // The refused case does not reach the fake, and the silent one stops at its first search
    // instead of trying "white" and "noise" as well.
    EXPECT_EQ(server.requests("GET", "/search").size(), 1);
}

// Other work (a daily rank check) holds every turn of the client's 15-a-minute search limiter
// when the run asks the store: the store is only silent once a search was sent to it.
TEST_F(ExploreRunsTest, AWaitForTheSearchLimiterIsNoSilenceOfTheStore) {
    remakeClient(15);
    serveLookup({99, "Rainy: sleep sounds", "Calm rain."});
    serveSearches({{"sleep sounds", numbered({1, 2, 99})}, {"rainy", numbered({99, 5})}});
    test::serveSuggestions(server, {{"sleep sounds ", {"sleep sounds for baby"}},
                                    {"rainy ", {"rainy sleep"}}});
    // Short enough that the held wait outlasts it on the wall clock too, long enough for an
    // answer of this machine's fake on a loaded machine.
    constexpr double silence = 2;
    struct Case {
        const char* name;
        // A function and not a task, because a QCoro task starts running when it is created, and
        // the run must not start before the limiter's turns are taken. The lambdas just return the
        // task and are no coroutines themselves, so their captures need not outlive the call.
        std::function<QCoro::Task<ExploreResults>()> run;
    };
    const Case cases[] = {
        {"apps like an app of the store",
         [this] {
             return Explore::runNiche(ExploreSeed::parse("99"), "us", client.get(), {}, {},
                                      silence);
         }},
        {"keywords an app ranks for",
         [this] {
             return Explore::runRankedFor("99", "us", {}, {}, client.get(), {}, {}, {}, silence);
         }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The minute's turns are taken now, so the run's first search waits about a minute.
        clock.advance(120);
        // These turns are free at once because the 120 seconds also outlast the minute of the case
        // before. Nothing moves the manual clock here, so a turn that had to be waited for would
        // not come.
        for (int turn = 0; turn < limiter->rpm(); ++turn) {
            test::runTask(limiter->acquire());
        }
        const qsizetype searchesBefore = server.requests("GET", "/search").size();

        try {
            // The hold of 3 seconds is longer than the allowed silence of 2, so a run that counted
            // its wait for a turn as silence would throw here.
            const ExploreResults results =
                runVirtualHeldAtFirstWait(clock, entry.run(), silence * 1.5);
            EXPECT_FALSE(results.searches.isEmpty());
        } catch (const ExploreError& error) {
            // Records the failure without leaving the test, so the second case still runs.
            ADD_FAILURE() << error.what();
        }
        EXPECT_GT(server.requests("GET", "/search").size(), searchesBefore);
    }
}

TEST_F(ExploreRunsTest, NicheRunCountsTheAppsFoundWhenEverySearchFailed) {
    struct Case {
        const char* name;
        bool autocompleteAnswers;
    };
    // Answered suggestions are kept in the cache, so the run that finds none goes first.
    const Case cases[] = {{"nothing answers", false}, {"autocomplete answers", true}};
    serveSearches({}, {"white noise", "noise", "white"});
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        reports.clear();
        if (entry.autocompleteAnswers) {
            test::serveSuggestions(server, {{"white noise ", {"white noise machine"}}});
        } else {
            server.answer("GET", "/hints-host/WebObjects/MZSearchHints.woa/wa/hints",
                          FakeAnswer::json(500, "{}"));
        }
        try {
            niche(ExploreSeed::parse("white noise"));
        } catch (const ExploreError&) {
            // Whether the run finds searches without apps is another test's matter.
        }
        QStringList messages;
        for (const ExploreProgress& report : std::as_const(reports)) {
            messages.append(report.message);
        }
        // Told once, after the last search and before autocomplete is read.
        const qsizetype found = messages.indexOf("Found 0 apps ranking for those searches");
        ASSERT_GE(found, 0) << messages.join(u'|').toStdString();
        EXPECT_EQ(messages.count("Found 0 apps ranking for those searches"), 1);
        // "white noise" gives three prompts, the phrase and its two words. All of them failed and
        // the count still reached 3 of 3. If the message came first of all, value() would give an
        // empty report and so a plain mismatch.
        EXPECT_EQ(reports.value(found - 1),
                  (ExploreProgress{"Searching the store for apps", 3, 3}));
        EXPECT_EQ(messages.value(found + 1), "Reading App Store autocomplete");
    }
}

TEST_F(ExploreRunsTest, SilentAutocompleteLeavesTheRunToTheAppsItFound) {
    // The common text puts each of its phrases into three apps, so searches can be mined from the
    // apps without a single suggestion.
    const QString shared = "Calm noise machine for deep sleep.";
    serveSearches({{"white noise",
                    {{1, "Hush Noise", shared}, {2, "Lull Noise", shared}, {3, "Dozy", shared}}}});
    const QString hintsPath = "/hints-host/WebObjects/MZSearchHints.woa/wa/hints";
    server.answer("GET", hintsPath, FakeAnswer{200, {}, {}, 20000});

    // Long enough for the answering store on a loaded machine; the silent hints still end the
    // run's wait long before they would answer.
    const ExploreResults results =
        runVirtual(Explore::runNiche(ExploreSeed::parse("white noise"), "us", client.get(),
                                     [this](const auto& report) { reports.append(report); }, {},
                                     4));

    EXPECT_EQ(results.apps.size(), 3);
    EXPECT_EQ(results.hintCount, 0);
    EXPECT_FALSE(results.searches.isEmpty());
    // At most the first prompts in flight reached the silent service.
    const qsizetype asked = server.requests("GET", hintsPath).size();
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 3);
}

TEST_F(ExploreRunsTest, NicheRunFindsAppsAndMinesTheirSearches) {
    const QString shared = "Calm noise machine.";
    serveSearches({{"white noise",
                    {{1, "Hush Noise", shared}, {2, "Lull Noise", shared}, {3, "Dozy", shared}}},
                   {"noise", {{2, "Lull Noise", shared}, {4, "Calm Noise", shared}}}},
                  {"white"});
    test::serveSuggestions(server, {{"white noise ", {"white noise baby", "white noise & fan"}},
                                    {"white noise baby ", {"white noise baby sleep"}}});

    const ExploreResults results = niche(ExploreSeed::parse("White  noise"));

    EXPECT_EQ(results.seeds, QStringList({"white noise", "white", "noise"}));
    EXPECT_EQ(searchedTerms(), results.seeds);
    for (const ReceivedRequest& request : server.requests("GET", "/search")) {
        EXPECT_EQ(request.queryValue("country"), "us");
    }
    // Weights 3, 1, 1: apps 2 (3 + 1) and 1 (3) lead, then 3 and 4 by position.
    QStringList ids;
    for (const ExploreResults::App& app : results.apps) {
        ids.append(app.id);
    }
    EXPECT_EQ(ids, QStringList({"2", "1", "3", "4"}));
    // The last two numbers are hits and best position: app 2 is second for "white noise" and first
    // for "noise".
    EXPECT_EQ(results.apps[0],
              (ExploreResults::App{"2", "Lull Noise", "Health & Fitness", 10, 2, 1}));
    // A failed search still moves the count.
    const QList<ExploreProgress> searching = reportsOf("Searching the store for apps");
    ASSERT_EQ(searching.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(searching[i], (ExploreProgress{"Searching the store for apps", i, 3}));
    }
    EXPECT_EQ(reportsOf("Found 4 apps ranking for those searches").size(), 1);
    // "white noise" is followed up with its one usable suggestion.
    EXPECT_TRUE(test::askedPrefixes(server).contains("white noise baby "));
    // Two suggestions for "white noise " and one for "white noise baby " make three; the one with
    // "&" counts although it is not followed up.
    EXPECT_EQ(results.hintCount, 3);
    ASSERT_FALSE(results.searches.isEmpty());
    EXPECT_EQ(results.searches.first().text, "white noise");
    EXPECT_EQ(results.searches.first().origins.first(), "seed");
    EXPECT_EQ(results.about, std::nullopt);
    EXPECT_EQ(results.rankedFor, std::nullopt);
    EXPECT_EQ(reports.last(),
              (ExploreProgress{"Collecting searches from their names and descriptions", {}, {}}));
}

// The 30 apps found do not include app 99, so the seed app is added as the 31st and put first,
// with no hits and the rank 999. The message counts all 31, while the results keep 12.
TEST_F(ExploreRunsTest, AppSeedLeadsTheFoundAppsEvenWhenUnfound) {
    serveLookup({99, "Rainy: sleep sounds", "Calm rain."});
    QList<qint64> many;
    for (qint64 id = 1; id <= 30; ++id) {
        many.append(id);
    }
    serveSearches({{"sleep sounds", numbered(many)}});
    test::serveSuggestions(server, {{"sleep sounds ", {"sleep sounds for baby"}}});

    const ExploreResults results = niche(ExploreSeed::parse("99"));

    EXPECT_EQ(reports.first(), (ExploreProgress{"Looking up the app", {}, {}}));
    EXPECT_EQ(reportsOf("Found 31 apps ranking for those searches").size(), 1);
    ASSERT_EQ(results.apps.size(), 12);
    EXPECT_EQ(results.apps[0],
              (ExploreResults::App{"99", "Rainy: sleep sounds", "Health & Fitness", 10, 0, 999}));
    EXPECT_EQ(results.apps[1].id, "1");
    EXPECT_EQ(results.about, "Rainy: sleep sounds");
    EXPECT_EQ(results.searches.first().text, "sleep sounds");
}

TEST_F(ExploreRunsTest, CancelledRunStopsOnceTheSeedsAreKnown) {
    CancellationToken token;
    token.cancel();
    // Words need no lookup, so a run cancelled beforehand stops without a single request. The
    // empty callback shows that progress reports are optional.
    EXPECT_THROW(runVirtual(Explore::runNiche(ExploreSeed::parse("white noise"), "us", client.get(),
                                              {}, token)),
                 CancelledError);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ExploreRunsTest, FailedLookupCarriesItsReason) {
    // A valid answer without apps already counts as a failed lookup. Only the start of the message
    // is compared, since the reason follows the colon.
    server.answer("GET", "/lookup", FakeAnswer::json(200, answerOf({})));
    try {
        rankedFor("99", {}, {});
        FAIL() << "expected lookup";
    } catch (const ExploreError& error) {
        EXPECT_EQ(error.kind(), ExploreError::Kind::lookup);
        EXPECT_TRUE(QString(error.what()).startsWith("Could not look up the app: "));
    }
}

TEST_F(ExploreRunsTest, RankedForChecksEachSearchUntilThreeFailuresInARow) {
    serveLookup({99, "Rainy: sleep sounds", ""});
    // Suggestions are read three at a time: none is answered until three have arrived, so the
    // first three to arrive are the first three asked, whatever order they travelled in.
    const auto firstThreeAsked = std::make_shared<test::Latch>(3);
    test::serveSuggestions(server,
                           {{"rainy ", {"rainy sleep", "rainy mood"}}, {"sleep ", {"sleep aid"}}},
                           {}, firstThreeAsked);
    QList<qint64> deep;
    for (qint64 id = 1; id <= 250; ++id) {
        // App 99 sits at position 210, and the 1000 added to the other ids keeps them clear of 99
        // and 5. That position is too deep to count, so "sleep sounds" is answered but absent from
        // the expected searches.
        deep.append(id == 210 ? 99 : id + 1000);
    }
    serveSearches({{"rainy", numbered({99, 5})},
                   {"sleep sounds", numbered(deep)},
                   {"sleep", numbered({7, 99})},
                   {"rainy sleep", numbered({3, 99, 5})}},
                  {"sounds", "rainy mood", "sleep aid", "white noise"});

    const ExploreResults results = rankedFor("99", {{"5", "Mine"}}, {"white noise"});

    EXPECT_TRUE(firstThreeAsked->isOpen());
    const QStringList firstAsked = test::askedPrefixes(server).mid(0, 3);
    EXPECT_TRUE(firstAsked.contains("rainy")) << firstAsked.join(u'|').toStdString();
    EXPECT_TRUE(firstAsked.contains("rainy ")) << firstAsked.join(u'|').toStdString();
    // Phrases from the name come first, then suggestions, then the followed search. "sounds" fails
    // alone and the answer to "sleep" starts the count of failures afresh; the last three fail one
    // after another.
    EXPECT_EQ(searchedTerms(),
              QStringList({"rainy", "sleep sounds", "sounds", "sleep", "rainy sleep", "rainy mood",
                           "sleep aid", "white noise"}));
    EXPECT_EQ(tops, QStringList({"rainy", "sleep sounds", "sleep", "rainy sleep"}));
    // Scores run from 8 to 1 by place in the candidate list, so "sleep" in fourth place has 5, but
    // the results are sorted by rank. For "rainy sleep" the answer 3, 99, 5 puts the app at 2 and
    // the own app 5 at 3. An own app that is not found has no entry.
    const QList<ExploreResults::Search> expected{
        {"rainy", 8, {"name"}, 1, QMap<QString, qint64>{{"5", 2}}},
        // Equal ranks go by text.
        {"rainy sleep", 4, {"hint:rainy "}, 2, QMap<QString, qint64>{{"5", 3}}},
        {"sleep", 5, {"name"}, 2, QMap<QString, qint64>{}},
    };
    EXPECT_EQ(results.searches, expected);
    EXPECT_EQ(results.apps, QList<ExploreResults::App>(
                                {{"99", "Rainy: sleep sounds", "Health & Fitness", 10, 3, 1}}));
    EXPECT_EQ(results.rankedFor,
              (ExploreResults::RankedFor{"99", "Rainy: sleep sounds", 4, 4, {{"5", "Mine"}}}));
    // The third failure in a row falls on the eighth search, so the count ends at 7 of 8 and no
    // final 8 is reported.
    EXPECT_EQ(reportsOf("Checking where it ranks").last(),
              (ExploreProgress{"Checking where it ranks", 7, 8}));
}

TEST_F(ExploreRunsTest, NoAnsweredCheckMeansSearchUnavailable) {
    serveLookup({99, "Rainy", ""});
    // The name gives one search and the followed ones two more. All three fail, and without a
    // single answer the run throws instead of returning an empty result.
    serveSearches({}, {"rainy", "rain", "x"});
    try {
        rankedFor("99", {}, {"rain", "x"});
        FAIL() << "expected searchUnavailable";
    } catch (const ExploreError& error) {
        EXPECT_EQ(error.kind(), ExploreError::Kind::searchUnavailable);
    }
}

} // namespace
} // namespace vantora
