/*
 * Drives an analysis run through finished results, hand-written column text and a reopened store
 * file. A run's metadata is JSON text, and its seeds, competitor kinds and search pool are drawn
 * from it, so many tests write that text raw, even when it does not parse, and look at what the
 * readers return. mergeKinds() rewrites the same text, which is why its tests compare exact bytes.
 * The last test saves a run with keywords, closes the store and compares everything again from
 * disk.
 */
#include <limits>

#include <gtest/gtest.h>

#include "AnalysisSamples.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/TestHome.h"
#include "support/TestNumbers.h"

namespace vantora {
namespace {

using test::nan;
using test::infinity;

using PoolEntry = AnalysisRun::PoolEntry;

// The shared sample has the country "us"; it becomes "US" here so that a test notices if the run
// changes its case. The time carries milliseconds, so a store that rounded to whole seconds would
// fail the comparison after reloading.
AnalysisResults sampleResults() {
    AnalysisResults results;
    results.listing = test::fullListing();
    results.listing.country = "US";
    results.weights = Weights{0.5, 0.3, 0.2};
    results.judge = "kelo:kelo-small";
    results.generatedAt = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
    results.minScore = 42.5;
    results.meta = JSONValue::object({
        {"seeds", JSONValue::array({"tally counter", "counter"})},
        {"pool", JSONValue::array({JSONValue::object(
                     {{"text", "tap counter"}, {"score", 61}, {"kind", "generic_category"}})})},
        {"elapsed", 1.25},
    });
    return results;
}

// A run holding only the given meta text, as a stored record would.
std::shared_ptr<AnalysisRun> runWithMeta(const QByteArray& metaJSON) {
    auto run = std::make_shared<AnalysisRun>();
    run->setMetaJSON(metaJSON);
    return run;
}

// Going through toJson() turns numbers that are not finite into null before the run sees them, so
// testing "nan" itself takes a JSON string.
std::shared_ptr<AnalysisRun> runWithMeta(const JSONValue& meta) {
    return runWithMeta(meta.toJson());
}

// Two runs built from the same results get different ids, so identity does not come from content.
// The expected text pins the stored form: no spaces and sorted keys, with "kind" before "score"
// although the sample lists them the other way round.
TEST(AnalysisRunTest, IsMadeFromFinishedResults) {
    const AnalysisResults results = sampleResults();
    const AnalysisRun run(results);

    EXPECT_FALSE(run.id().isNull());
    EXPECT_NE(run.id(), AnalysisRun(results).id());
    EXPECT_EQ(run.createdAt(), results.generatedAt);
    EXPECT_EQ(run.storefront(), "US"); // kept as the listing gave it
    EXPECT_EQ(run.judge(), "kelo:kelo-small");
    EXPECT_EQ(run.weights(), results.weights);
    EXPECT_EQ(run.minScore(), 42.5);
    EXPECT_FALSE(run.selectionInitialized());
    EXPECT_EQ(run.app(), nullptr);
    EXPECT_TRUE(run.keywords().isEmpty());
    EXPECT_EQ(run.listing(), results.listing);
    EXPECT_EQ(run.meta(), results.meta);
    EXPECT_EQ(run.metaJSON(), R"({"elapsed":1.25,"pool":[{"kind":"generic_category","score":61,)"
                              R"("text":"tap counter"}],"seeds":["tally counter","counter"]})");
}

TEST(AnalysisRunTest, NonFiniteMetaNumbersAreWrittenAsNull) {
    AnalysisResults results = sampleResults();
    results.meta = JSONValue::object({{"a", nan}, {"b", JSONValue::array({infinity, 1})}});
    const AnalysisRun run(results);

    EXPECT_EQ(run.metaJSON(), R"({"a":null,"b":[null,1]})");
}

// The first four texts are not one JSON value ("{} {}" fails for its second object), so meta() is
// null. "[1]" and the bare string do parse, so meta() is not null, but they are no objects and the
// other readers still come back empty instead of failing.
TEST(AnalysisRunTest, UnreadableColumnsReadAsEmpty) {
    for (const QByteArray& text : {QByteArray(), QByteArray("{"), QByteArray("not json"),
                                   QByteArray("{} {}"), QByteArray("[1]"), QByteArray("\"x\"")}) {
        SCOPED_TRACE(text.toStdString());
        auto run = runWithMeta(text);
        run->setListingJSON(text);

        if (text == "[1]" || text == "\"x\"") {
            EXPECT_FALSE(run->meta().isNull());
        } else {
            EXPECT_TRUE(run->meta().isNull());
        }
        EXPECT_EQ(run->listing(), std::nullopt);
        EXPECT_TRUE(run->seeds().isEmpty());
        EXPECT_TRUE(run->competitorKinds().isEmpty());
        EXPECT_TRUE(run->pool(0, {}).isEmpty());

        // There is no object to merge into, so the text is left byte for byte and not replaced by
        // a new object holding only the kinds.
        run->mergeKinds({{"123", 1.0}});
        EXPECT_EQ(run->metaJSON(), text);
    }
    // A listing object lacking a required key does not read either.
    auto run = runWithMeta(QByteArray("{}"));
    run->setListingJSON(R"({"appId":"1","country":"us"})");
    EXPECT_EQ(run->listing(), std::nullopt);
}

// Entries that are not text are skipped without losing the rest, and the order is the stored one,
// not alphabetical. A lone string in place of the array gives no seeds, not a list of one.
TEST(AnalysisRunTest, SeedsKeepTextsInOrder) {
    EXPECT_EQ(runWithMeta(JSONValue::object({{"seeds", JSONValue::array({"b", 1, nullptr, "a"})}}))
                  ->seeds(),
              QStringList({"b", "a"}));
    EXPECT_TRUE(runWithMeta(JSONValue::object({{"seeds", "b"}}))->seeds().isEmpty());
}

// Two sources feed one map. "123" has 0.2 recorded and 0.9 in the competitor list, and 0.2 wins;
// "222" is listed twice and its first score, 0.4, stays. Numbers written as text count, so "0.5"
// gives 0.5, while "nan" and "-inf" become 0. Booleans, nulls, a missing score and the numeric id
// 333 leave no entry.
TEST(AnalysisRunTest, RecordedKindsWinOverTheRunsOwnVerdicts) {
    const auto competitor = [](JSONValue appId, JSONValue sameKind) {
        return JSONValue::object({{"app_id", appId}, {"same_kind", sameKind}, {"name", "x"}});
    };
    const auto run = runWithMeta(JSONValue::object({
        {"kinds", JSONValue::object({{"123", 0.2}, {"456", "0.5"}, {"789", true}, {"999", "nan"}})},
        {"competitors", JSONValue::array({
                            competitor("123", 0.9),
                            competitor("222", 0.4),
                            competitor("222", 0.1),
                            competitor(333, 0.1),
                            competitor("444", nullptr),
                            competitor("555", true),
                            competitor("666", "0.75"),
                            competitor("777", "-inf"),
                            JSONValue::object({{"app_id", "888"}}),
                            JSONValue::object({}),
                            "999",
                        })},
    }));

    const QMap<QString, double> expected{{"123", 0.2},  {"222", 0.4}, {"456", 0.5},
                                         {"666", 0.75}, {"777", 0},   {"999", 0}};
    EXPECT_EQ(run->competitorKinds(), expected);
}

TEST(AnalysisRunTest, PoolKeepsRelevantSearchesBestFirst) {
    const auto element = [](JSONValue text, JSONValue score, std::optional<JSONValue> kind) {
        JSONValue::Object members{{"text", text}, {"score", score}};
        if (kind) {
            members.insert("kind", *kind);
        }
        return JSONValue(members);
    };
    const QString generic = "generic_category";
    const auto run = runWithMeta(
        JSONValue::object({{"pool", JSONValue::array({
                                        element("b", 50, generic),
                                        element("a", "70", "specific_need_or_feature"),
                                        element("at minimum", 40, "some other kind"),
                                        element("no kind", 90, std::nullopt),
                                        element("numeric kind", 90, 3),
                                        element("unrelated", 90, "unrelated"),
                                        element("brand", 90, "competitor_or_brand"),
                                        element("Photo Editor", 90, generic),
                                        element("photo   editor", 90, generic),
                                        element(" Photo\teditor ", 90, generic),
                                        element("below", 39.999, generic),
                                        element("i", 50, generic),
                                        element("bad score", "high", generic),
                                        element(5, 90, generic),
                                        element("not a number", nan, generic), // stored as null
                                        element("nan", "nan", generic),
                                        element("infinite", "inf", generic),
                                        "string element",
                                        JSONValue::object({}),
                                    })}}));

    // The minimum is inclusive: 40 stays and 39.999 goes. The excluded phrase matches regardless
    // of case and runs of spaces or tabs, so it removes three spellings. An unknown kind is kept,
    // while "unrelated", "competitor_or_brand" and a missing or numeric kind are dropped, as are
    // entries whose score is null or no number. The text "70" ranks as 70.
    EXPECT_EQ(run->pool(40, {"photo editor"}),
              QList<PoolEntry>({{"a", 70}, {"b", 50}, {"i", 50}, {"at minimum", 40}}));
    // Scores that are not finite count as 0, so they sort below every real score.
    EXPECT_EQ(run->pool(0, {}), QList<PoolEntry>({{"Photo Editor", 90},
                                              {"photo   editor", 90},
                                              {" Photo\teditor ", 90},
                                              {"a", 70},
                                              {"b", 50},
                                              {"i", 50},
                                              {"at minimum", 40},
                                              {"below", 39.999},
                                              {"nan", 0},
                                              {"infinite", 0}}));
}

// Only an exact, lower-case "kelo:" prefix counts. With it the model is whatever follows, so
// "kelo:" yields "" and not the default; an empty judge, one without the colon or one with a
// capital letter falls back to "kelo-latest".
TEST(AnalysisRunTest, JudgeModelFallsBackToTheDefaultModel) {
    const struct {
        QString judge;
        QString model;
    } cases[] = {
        {"kelo:kelo-small", "kelo-small"},
        {"kelo:", ""},
        {"", "kelo-latest"},
        {"kelo-small", "kelo-latest"},
        {"Kelo:kelo-small", "kelo-latest"},
    };
    for (const auto& testCase : cases) {
        AnalysisRun run;
        run.setJudge(testCase.judge);
        EXPECT_EQ(run.judgeModel(), testCase.model) << testCase.judge.toStdString();
    }
}

TEST(AnalysisRunTest, MergeKindsRewritesTheMetaWithSortedKeys) {
    const QByteArray unsorted = R"({"z":[1, 2],"a":"x"})";
    auto run = runWithMeta(unsorted);
    int changes = 0;
    QObject::connect(run.get(), &PersistentModel::changed, [&changes] { ++changes; });

    // An empty merge must not write: a rewrite would lose the space in "[1, 2]" and announce a
    // change where none happened.
    run->mergeKinds({});
    EXPECT_EQ(run->metaJSON(), unsorted);
    EXPECT_EQ(changes, 0);

    // A real merge rewrites the whole text, so "a" moves ahead of "z", the space goes and 1.0
    // becomes 1.
    run->mergeKinds({{"123", 1.0}});
    EXPECT_EQ(run->metaJSON(), R"({"a":"x","kinds":{"123":1},"z":[1,2]})");
    EXPECT_EQ(changes, 1);

    run->mergeKinds({{"123", 0.25}, {"456", 0.5}});
    EXPECT_EQ(run->metaJSON(), R"({"a":"x","kinds":{"123":0.25,"456":0.5},"z":[1,2]})");
    EXPECT_EQ(run->competitorKinds(), (QMap<QString, double>{{"123", 0.25}, {"456", 0.5}}));
}

TEST(AnalysisRunTest, MergeKindsKeepsTheMetaWhenAScoreIsNotFinite) {
    auto run = runWithMeta(JSONValue::object(
        {{"kinds", "not an object"},
         {"competitors",
          JSONValue::array({JSONValue::object({{"app_id", "123"}, {"same_kind", 0.9}})})}}));

    // A "kinds" value that is not an object is replaced by a fresh one, while the competitor list
    // next to it survives. The nan goes in as null and does not stop "456" from being stored.
    run->mergeKinds({{"123", nan}, {"456", 0.5}});
    EXPECT_EQ(run->metaJSON(), R"({"competitors":[{"app_id":"123","same_kind":0.9}],)"
                               R"("kinds":{"123":null,"456":0.5}})");
    // A null score is no score, so the run's own verdict shows through.
    EXPECT_EQ(run->competitorKinds(), (QMap<QString, double>{{"123", 0.9}, {"456", 0.5}}));
}

TEST(AnalysisRunTest, SavedRunReadsBackFromTheStoreFile) {
    const QString path = test::TestHome::path() + "/store/Vantora.store";
    const AnalysisResults results = sampleResults();
    QUuid runId;
    // Both keywords come from separate calls and so have different ids. The second loses its
    // optional values, so that absent ones make the trip through the store too.
    QList<ScoredKeyword> scored = {test::fullScoredKeyword(), test::fullScoredKeyword()};
    scored[1].candidate.text = "clicker";
    scored[1].judgment.serpFit.reset();
    scored[1].judgment.inputTokens.reset();
    {
        auto store = ModelContainer::open(Schema::current(), path);
        ModelContext& context = store->mainContext();
        // With autosave off, save() below is what puts the run in the file. The end of the inner
        // block releases the store, so the second open() has to read from disk and not from
        // objects still in memory.
        context.setAutosaveEnabled(false);
        auto run = std::make_shared<AnalysisRun>(results);
        runId = run->id();
        context.insert(run);
        for (const ScoredKeyword& keyword : scored) {
            auto result = std::make_shared<KeywordResult>(keyword);
            context.insert(result);
            run->appendKeyword(result);
        }
        run->setSelectionInitialized(true);
        run->keywords()[0]->setSelected(true);
        context.save();
    }

    auto store = ModelContainer::open(Schema::current(), path);
    const auto runs = store->mainContext().fetch<AnalysisRun>();
    ASSERT_EQ(runs.size(), 1);
    const auto& run = runs[0];
    EXPECT_EQ(run->id(), runId);
    EXPECT_EQ(run->createdAt(), results.generatedAt);
    EXPECT_EQ(run->storefront(), "US");
    EXPECT_EQ(run->judge(), results.judge);
    EXPECT_EQ(run->weights(), results.weights);
    EXPECT_EQ(run->minScore(), results.minScore);
    EXPECT_TRUE(run->selectionInitialized());
    EXPECT_EQ(run->listing(), results.listing);
    EXPECT_EQ(run->meta(), results.meta);
    EXPECT_EQ(run->app(), nullptr);

    const auto keywords = run->keywords();
    ASSERT_EQ(keywords.size(), 2);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const auto& keyword = keywords[index];
        // A reloaded keyword reports the judge of its run. The sample judgment names
        // "kelo:kelo-latest" but the run was made with "kelo:kelo-small", so the expected judgment
        // takes the latter.
        Judgment expected = scored[index].judgment;
        expected.judge = results.judge;
        EXPECT_EQ(keyword->id(), scored[index].id);
        EXPECT_EQ(keyword->text(), scored[index].candidate.text);
        EXPECT_EQ(keyword->source(), "T,A");
        EXPECT_EQ(keyword->origins(), scored[index].candidate.origins);
        EXPECT_EQ(keyword->serp(), scored[index].serp);
        EXPECT_EQ(keyword->judgment(), expected);
        EXPECT_EQ(keyword->selected(), index == 0);
        EXPECT_EQ(keyword->run(), run);
    }
}

} // namespace
} // namespace vantora
