/*
 * Runs the whole analysis of app 42 against fake store, suggestion and account services, and
 * checks the keywords, the metadata, the progress lines and the requests sent. Each test fills a
 * classifier script, builds the fakes from it, sets up the store with serveStore, adjusts the
 * options and calls run. That helper makes the client and judge from the same options and drives
 * the analysis on the fixture's manual clock, so waiting costs no real time.
 */
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "analysis/AnalysisError.h"
#include "analysis/RunAnalysis.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ManualClock.h"
#include "support/SuggestionService.h"
#include "support/TestStrings.h"
#include "support/VirtualTime.h"

#include <QUrl>

#include "AnalysisFakes.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::q;

using test::appRecord;
using test::resultsOf;

const QJsonObject ownApp = appRecord(42, "Dreamo: Sleep & Meditation", "Dreamo Labs", 500);
const QJsonObject calmRain = appRecord(7, "Calm Rain - Sleep Sounds", "Calm Co", 9000);
const QJsonObject tidyTasks = appRecord(9, "Tidy Tasks: To-Do List", "Tidy", 300);

// The country is gb although the runs look up the us store; the results must show the search under
// us.
Candidate userSearch(const QString& text) {
    return Candidate{text, "gb", std::nullopt, std::nullopt, std::nullopt, "U", {"user"}};
}

class RunAnalysisTest : public ::testing::Test {
protected:
    // The current clock points at a member of this fixture, so the destructor body takes it back
    // while that member still exists.
    RunAnalysisTest() { Clock::setCurrent(&clock); }
    ~RunAnalysisTest() override { Clock::setCurrent(nullptr); }

    // The store knows the app, shows the own app and two others for every seed, and the two
    // others as every shortlisted search's top results but none for `withoutTopResults`.
    void serveStore(test::AnalysisFakes& fakes, const QString& withoutTopResults = {}) {
        fakes.store.handle("GET", "/lookup", [](const test::ReceivedRequest& request) {
            return request.queryValue("id") == "42" ? FakeAnswer::json(200, resultsOf({ownApp}))
                                                    : FakeAnswer::json(200, resultsOf({}));
        });
        // The limit tells the two kinds of search apart: 25 for a seed's competitors, 8 for a
        // shortlisted keyword's top results. The term is captured by value because the handler is
        // called after serveStore has returned.
        fakes.store.handle("GET", "/search", [withoutTopResults](const test::ReceivedRequest& r) {
            if (r.queryValue("limit") == "25") {
                return FakeAnswer::json(200, resultsOf({ownApp, calmRain, tidyTasks}));
            }
            if (r.queryValue("term") == withoutTopResults) {
                return FakeAnswer::json(200, resultsOf({}));
            }
            return FakeAnswer::json(200, resultsOf({calmRain, tidyTasks}));
        });
    }

    AnalysisResults run(test::AnalysisFakes& fakes, const AnalysisOptions& options,
                        QList<Candidate> userTerms, QSet<QString> excluded,
                        CancellationToken token = {}) {
        // Client and judge are locals that must last as long as the analysis; they do, since
        // runVirtual hands back its finished results. Pace and budget come from the options, so a
        // test slows the store through serpRpm alone.
        auto client = fakes.storeClient(int(options.serpRpm), options.serpBudgetSeconds);
        auto judge = fakes.judge(options.model, int(options.concurrency));
        return test::runVirtual(clock, runAnalysis("42", options, std::move(userTerms),
                                                   std::move(excluded), client, judge,
                                                   progress.reporter(), token));
    }

    ManualClock clock;
    test::ProgressLog progress;
};

// The status lines that open a stage: those without counts and those at (0/n).
QStringList stageStarts(const QStringList& lines) {
    // A line ending in "(4/9)" is dropped and one ending in "(0/9)" is kept. Lines that start with
    // "Searching" are kept whatever their count, so a second line from that stage would show up in
    // the expected list.
    QStringList starts;
    for (const QString& line : lines) {
        if (!line.endsWith(')') || line.contains(" (0/") || line.startsWith("Searching")) {
            starts.append(line);
        }
    }
    return starts;
}

QStringList texts(const QList<ScoredKeyword>& keywords) {
    QStringList list;
    for (const ScoredKeyword& keyword : keywords) {
        list.append(keyword.candidate.text);
    }
    return list;
}

QStringList targets(const QList<test::ReceivedRequest>& requests) {
    QStringList list;
    for (const test::ReceivedRequest& request : requests) {
        list.append(QString::fromUtf8(request.target));
    }
    return list;
}

// The comparison covers parameter order and encoding: "sleep & meditation" becomes
// sleep%20%26%20meditation, and the double space in "White  Noise" stays double.
QString searchTarget(const QString& term, int limit) {
    return "/search?term=" + QString::fromUtf8(QUrl::toPercentEncoding(term)) +
           "&country=us&entity=software&limit=" + QString::number(limit);
}

TEST_F(RunAnalysisTest, FindsScoresAndRecordsKeywordsAgainstTheFakes) {
    // The script sets up one of each outcome: Calm Rain passes as a competitor at 0.9 and Tidy
    // Tasks fails at 0.1, "sleepzo" has the highest intent but is a brand, and "sounds" is refused
    // by the classifier. Texts left out of a map get default answers.
    test::ClassifierScript script;
    script.mainSearchRealism = {{"sleep", 3}, {"relax sleep", 2}};
    script.sameKind = {{"Calm Rain - Sleep Sounds", 0.9}, {"Tidy Tasks: To-Do List", 0.1}};
    script.intent = {{"sleep sounds", "0.9"}, {"relax melodies", "0.8"}, {"sleepzo", "0.95"}};
    script.kind = {{"sleepzo", "competitor_or_brand"}};
    script.refused = {"sounds"};
    test::AnalysisFakes fakes(script);
    serveStore(fakes, "relax melodies");
    test::serveSuggestions(fakes.suggestions,
                           {{"relax sleep", {"relax sleep", "relax sleep music"}},
                            {"rain sleep", {"Rain Sleep", "rain sleep sounds"}},
                            {"sleep", {"sleep sounds", "sleep tracker", "sleepzo"}},
                            {"relax", {"relax melodies"}}});
    AnalysisOptions options = test::testOptions();
    options.count = 3;
    // Two searches a minute: the store searches must wait on the virtual clock.
    options.serpRpm = 2;
    const double startedAt = clock.uptime();

    const AnalysisResults results =
        run(fakes, options, {userSearch("White  Noise")}, {"sleep tracker"});

    // The user's search always stays; the two best of the rest fill the wanted count, and the
    // competitor's brand, though judged best, yields its place.
    EXPECT_EQ(texts(results.keywords), test::words({"sleep sounds", "relax melodies", "White  Noise"}));
    const ScoredKeyword& best = results.keywords[0];
    // Intent 0.9, store fit 0.7 and realism 2 of 3 give 0.55 * 0.9 + 0.30 * 0.7 + 0.15 * 2/3 =
    // 0.805.
    EXPECT_NEAR(best.composite, 80.5, 1e-9);
    EXPECT_EQ(best.placement, "title / subtitle candidate");
    EXPECT_EQ(best.judgment.serpFit, 0.7);
    // Found twice, after the dash in Calm Rain's title and as a suggestion for "sleep"; both finds
    // merge into one candidate that keeps both sources and origins.
    EXPECT_EQ(best.candidate.source, "T,A");
    EXPECT_EQ(best.candidate.origins, test::words({"title:Calm Rain", "hint:sleep"}));
    EXPECT_EQ(best.serp.size(), 2);
    EXPECT_EQ(best.serp[0].appId, "7");
    // No top results: judged without store fit, so only intent and realism count.
    const ScoredKeyword& unseen = results.keywords[1];
    // The two weights left add up to 0.7, and dividing by that keeps the score on the same 0 to
    // 100 scale: 0.54 / 0.7 gives about 77.1.
    EXPECT_NEAR(unseen.composite, (0.55 * 0.8 + 0.15 * 2.0 / 3.0) / 0.7 * 100, 1e-9);
    EXPECT_FALSE(unseen.judgment.serpFit);
    EXPECT_TRUE(unseen.serp.isEmpty());
    const ScoredKeyword& own = results.keywords[2];
    EXPECT_EQ(own.candidate.country, "us");
    EXPECT_EQ(own.candidate.source, "U");
    // Nothing is scripted for this text, so the default intent of 0.5 counts: 27.5 + 21 + 10 =
    // 58.5.
    EXPECT_NEAR(own.composite, 58.5, 1e-9);

    EXPECT_EQ(results.listing.appId, "42");
    EXPECT_EQ(results.listing.country, "us");
    EXPECT_EQ(results.listing.name, "Dreamo: Sleep & Meditation");
    EXPECT_EQ(results.listing.subtitle, "Relax, Focus and Breathe");
    EXPECT_EQ(results.weights, (Weights{0.55, 0.30, 0.15}));
    EXPECT_EQ(results.judge, "kelo:kelo-latest");
    EXPECT_EQ(results.minScore, 55);
    EXPECT_EQ(results.generatedAt, clock.now());

    const JSONValue::Object meta = results.meta.asObject();
    EXPECT_EQ(meta.keys(),
              test::words({"candidates_total", "competitors", "estimated_cost_usd",
                           "excluded_terms", "failures", "hints_count", "input_tokens", "kinds",
                           "mined", "mined_count", "pool", "requests", "seeds", "serp",
                           "serp_missing", "throttled_events", "user_terms"}));
    EXPECT_EQ(meta["mined"], JSONValue(true));
    EXPECT_EQ(meta["serp"], JSONValue(true));
    EXPECT_EQ(meta["user_terms"], JSONValue(1));
    EXPECT_EQ(meta["excluded_terms"], JSONValue(1));
    EXPECT_EQ(meta["seeds"],
              JSONValue::stringArray({"sleep & meditation", "sleep", "relax sleep"}));
    // Both judged apps keep their score here, but the competitors list below holds only the one
    // that passed. Its 3 hits are one for each seed.
    EXPECT_EQ(meta["kinds"], JSONValue::object({{"7", 0.9}, {"9", 0.1}}));
    EXPECT_EQ(meta["competitors"].toJson(),
              R"([{"app_id":"7","hits":3,"name":"Calm Rain - Sleep Sounds","ratings":9000,)"
              R"("same_kind":0.9}])");
    // Six suggestions for the seed prompts and three for the expansion prompts.
    EXPECT_EQ(meta["hints_count"], JSONValue(9));
    EXPECT_EQ(meta["mined_count"], JSONValue(8));
    // Ten candidates less the refused "sounds" leave nine; the brand stays in the pool though it
    // is kept out of the results.
    EXPECT_EQ(meta["pool"].asArray().size(), 9);
    // The score matches 0.8 * 0.95 + 0.2 * 2/3, rounded to one decimal, while the run's weights
    // without store fit would give 88.9. Pool scores and composites should not be compared.
    EXPECT_EQ(meta["pool"].asArray().first(),
              JSONValue::object({{"text", "sleepzo"},
                                 {"score", 89.3},
                                 {"kind", "competitor_or_brand"},
                                 {"src", "A"}}));
    // An empty result list counts as missing even though the store answered 200, and it adds no
    // throttled event.
    EXPECT_EQ(meta["serp_missing"], JSONValue::stringArray({"relax melodies"}));
    // One refused keyword is recorded and the run goes on.
    ASSERT_EQ(meta["failures"].asArray().size(), 1);
    EXPECT_EQ(meta["failures"].asArray()[0].asObject()["keyword"], JSONValue("sounds"));
    // Classifier calls answered: 5 main searches, 2 apps, 8 of 9 candidates, 1 expansion
    // candidate and 8 final judgings; each reports 1000 tokens.
    EXPECT_EQ(meta["requests"], JSONValue(24));
    EXPECT_EQ(meta["input_tokens"], JSONValue(24000));
    // For 24000 tokens this comes to 0.042 per million.
    EXPECT_EQ(meta["estimated_cost_usd"], JSONValue(0.001008));
    EXPECT_EQ(meta["candidates_total"], JSONValue(10));
    EXPECT_EQ(meta["throttled_events"], JSONValue(0));

    // The totals depend on each other: 9 candidates and 1 from expansion, less the refused
    // "sounds" and the brand "sleepzo", leave 8 for the top results and the final judging.
    EXPECT_EQ(stageStarts(progress.lines),
              test::words({"Fetching the App Store listing",
                           "Reading App Store autocomplete suggestions (0/8)",
                           "Checking your main searches (0/5)",
                           "Searching the store for competitors (3 main searches) (0/3)",
                           "Found 2 apps ranking for those searches",
                           "Judging which apps are real competitors (0/2)",
                           "Reading App Store autocomplete suggestions (0/4)",
                           "9 candidate keywords from 1 competitors and autocomplete",
                           "Judging candidates (0/9)",
                           "Expanding with autocomplete for the best candidates (0/8)",
                           "Judging autocomplete candidates (0/1)",
                           "Fetching top results for the shortlist (0/8)",
                           "Top results unavailable for 1 keywords (Apple throttled); SERP fit "
                           "skipped for them",
                           "Final judgement with top results (0/8)"}));
    EXPECT_EQ(progress.lines.last(), "Final judgement with top results (8/8)");

    // The store: the listing, the seeds one after another, then the shortlist, which the
    // competitor's brand never joins.
    const QStringList store = targets(fakes.store.requests());
    // One lookup, three seed searches and eight shortlist searches.
    ASSERT_EQ(store.size(), 12);
    EXPECT_EQ(store.mid(0, 4),
              QStringList({"/lookup?id=42&country=us", searchTarget("sleep & meditation", 25),
                           searchTarget("sleep", 25), searchTarget("relax sleep", 25)}));
    // Sorting both sides checks which searches were sent, not their order. "sleep" and "relax
    // sleep" are asked again although they were seeds, since the limit differs.
    QStringList shortlisted = store.mid(4);
    shortlisted.sort();
    QStringList expected;
    for (const char* term : {"White  Noise", "rain sleep", "rain sleep sounds", "relax melodies",
                             "relax sleep", "relax sleep music", "sleep", "sleep sounds"}) {
        expected.append(searchTarget(term, 8));
    }
    expected.sort();
    EXPECT_EQ(shortlisted, expected);
    // Prompts already answered come from the cache.
    QStringList prefixes = test::askedPrefixes(fakes.suggestions);
    // The three suggestion stages have 8, 4 and 8 prompts, 20 in all, but only 17 prefixes reach
    // the service.
    prefixes.sort();
    EXPECT_EQ(prefixes,
              test::words({"White", "White  Noise", "breathe meditation", "breathe sleep",
                           "focus meditation", "focus sleep", "rain", "rain meditation",
                           "rain sleep", "relax", "relax meditation", "relax melodies",
                           "relax sleep", "relax sleep music", "sleep", "sleep & meditation",
                           "sleep sounds"}));
    // The account service: one token for all, then every call with it, the refused one too.
    const auto account = fakes.account.requests();
    EXPECT_EQ(fakes.account.requests("POST", "/api/v1/token").size(), 1);
    // One token request, the 24 answered calls and the refused one.
    EXPECT_EQ(account.size(), 26);
    for (const auto& request : fakes.account.requests("POST", "/api/v1/nolvex")) {
        EXPECT_EQ(request.headers.value("Authorization"), "Bearer grant-1");
        EXPECT_EQ(request.jsonBody().value("model").toString(), "kelo-latest");
    }
    // Eleven searches at two a minute take five full windows of virtual time.
    EXPECT_GE(clock.uptime() - startedAt, 300.0);
}

TEST_F(RunAnalysisTest, WithoutMiningJudgesOnlyTheUserSearches) {
    test::ClassifierScript script;
    script.intent = {{"rain sounds", "0.9"}};
    test::AnalysisFakes fakes(script);
    serveStore(fakes);
    AnalysisOptions options = test::testOptions();
    // Without mining no suggestions are read and no seeds are searched, and without serp no top
    // results are fetched. The listing lookup is then the one store request left.
    options.mine = false;
    options.serp = false;
    options.count = 1;

    const AnalysisResults results =
        run(fakes, options, {userSearch("white noise"), userSearch("rain sounds"),
                             userSearch("White Noise")},
            {"rain sounds"});

    // Duplicates and removed texts are judged as given; nothing is trimmed to the count.
    EXPECT_EQ(texts(results.keywords), test::words({"rain sounds", "white noise", "White Noise"}));
    EXPECT_EQ(targets(fakes.store.requests()), QStringList({"/lookup?id=42&country=us"}));
    EXPECT_TRUE(fakes.suggestions.requests().isEmpty());
    // One call per search: with no top results to add there is no second judging.
    EXPECT_EQ(fakes.account.requests("POST", "/api/v1/nolvex").size(), 3);
    // The six keys about mining and top results, such as seeds, kinds and serp_missing, are absent
    // and not empty, so code that reads the metadata must allow for both shapes.
    EXPECT_EQ(results.meta.asObject().keys(),
              test::words({"candidates_total", "estimated_cost_usd", "excluded_terms", "failures",
                           "input_tokens", "mined", "pool", "requests", "serp",
                           "throttled_events", "user_terms"}));
    EXPECT_EQ(results.meta.asObject()["candidates_total"], JSONValue(3));
    EXPECT_EQ(progress.lines.first(), "Fetching the App Store listing");
    EXPECT_EQ(progress.lines[1], "Judging candidates (0/3)");
    EXPECT_EQ(progress.lines.last(), "Judging candidates (3/3)");
}

TEST_F(RunAnalysisTest, EndsWithTheSentenceOfWhatStoppedIt) {
    struct Case {
        const char* name;
        bool mine;
        bool listingMissing;
        QList<Candidate> userTerms;
        QString sentence;
        int storeRequests;
    };
    // In each case the store sees only the lookup. A missing listing ends the run even with a user
    // search at hand, an empty list of candidates is noticed only after the listing is fetched,
    // and when all keywords are refused the sentence quotes the first refusal and no top results
    // are sought.
    const QList<Case> cases = {
        {"no listing", true, true, {userSearch("sleep")},
         "Could not fetch the listing: iTunes lookup returned nothing for id 42 on the US "
         "storefront.", 1},
        {"nothing to judge", false, false, {},
         "No keywords to judge. Enable competitor mining or add some.", 1},
        {"all refused", false, false, {userSearch("sleep"), userSearch("rain")},
         "Every keyword failed to judge: The keyword classifier answered 400. refused sleep", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ClassifierScript script;
        script.refused = {"sleep", "rain"};
        test::AnalysisFakes fakes(script);
        serveStore(fakes);
        if (c.listingMissing) {
            // This has to follow serveStore, because it replaces the /lookup handler set there.
            fakes.store.answer("GET", "/lookup", FakeAnswer::json(200, resultsOf({})));
        }
        AnalysisOptions options = test::testOptions();
        options.mine = c.mine;
        options.refresh = true;
        try {
            run(fakes, options, c.userTerms, {});
            // Reached only when run returns normally; an exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "the run did not fail";
        } catch (const AnalysisError& error) {
            EXPECT_EQ(error.message(), c.sentence);
        }
        EXPECT_EQ(fakes.store.requests().size(), c.storeRequests);
    }
}

TEST_F(RunAnalysisTest, AStopDuringTheFirstJudgingEndsTheRunAsACancellation) {
    test::ClassifierScript script;
    // Answers come late, so every question is still open when the stop comes.
    script.delayMs = 10000;
    test::AnalysisFakes fakes(script);
    serveStore(fakes);
    // With mining off the user searches are judged right after the lookup, so the first classifier
    // calls are theirs. For all three to be open at once, the concurrency in these options must be
    // at least 3.
    AnalysisOptions options = test::testOptions();
    options.mine = false;
    // The run gets its own copy of the token, so copies must share one state for the later cancel
    // to reach it.
    CancellationToken token;
    QObject owner;
    // The token request and the three questions.
    test::cancelWhenReceived(fakes.account, token, owner, 4);

    // The stop must surface as CancelledError, not as the AnalysisError that a run with no judged
    // keyword would otherwise end in.
    EXPECT_THROW(run(fakes, options, {userSearch("a"), userSearch("b"), userSearch("c")}, {},
                     token),
                 CancelledError);
}

} // namespace
} // namespace vantora
