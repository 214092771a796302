#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <QTemporaryDir>

#include "analysis/RunRows.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "plan/KeywordRow.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/PoolHold.h"
#include "support/RunTask.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

ScoredKeyword search(const QString& text, double intent) {
    ScoredKeyword keyword;
    keyword.id = QUuid::createUuid();
    keyword.candidate.text = text;
    keyword.candidate.source = QStringLiteral("M");
    keyword.judgment.intent = intent;
    keyword.judgment.realism = 3;
    keyword.judgment.kind = QStringLiteral("generic_category");
    return keyword;
}

class RunRowsTest : public ::testing::Test {
protected:
    RunRowsTest() {
        AnalysisResults results;
        results.listing.appId = QStringLiteral("123");
        results.listing.country = QStringLiteral("us");
        results.listing.name = QStringLiteral("Tally Counter");
        results.weights = Weights{0.55, 0.30, 0.15};
        run = std::make_shared<AnalysisRun>(results);
        ModelContext& context = store->mainContext();
        context.insert(run);
        for (const ScoredKeyword& keyword :
             {search(QStringLiteral("habit tracker"), 0.9), search(QStringLiteral("tally"), 0.6),
              search(QStringLiteral("counter"), 0.3)}) {
            auto result = std::make_shared<KeywordResult>(keyword);
            context.insert(result);
            run->appendKeyword(result);
        }
    }

    std::shared_ptr<KeywordResult> result(const QString& text) const {
        for (const auto& stored : run->keywords()) {
            if (stored->text() == text) {
                return stored;
            }
        }
        return nullptr;
    }

    std::unique_ptr<ModelContainer> store = ModelContainer::inMemory(Schema::current());
    std::shared_ptr<AnalysisRun> run;
};

// Whatever changed, the kept rows are the rows a fresh read gives, and each change is told.
TEST_F(RunRowsTest, TheKeptRowsFollowEveryChangeOfTheRun) {
    RunRows rows(run);
    int told = 0;
    QObject::connect(&rows, &Observable::changed, [&told] { ++told; });
    ASSERT_EQ(rows.rows(), KeywordRow::rows(*run));

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const QList<Step> steps{
        {"a tick", [this] { result(QStringLiteral("tally"))->setSelected(true); }},
        {"a tick taken back", [this] { result(QStringLiteral("tally"))->setSelected(false); }},
        {"a new judgement", [this] { result(QStringLiteral("counter"))->setIntent(0.95); }},
        {"a search added",
         [this] {
             auto added = std::make_shared<KeywordResult>(search(QStringLiteral("clicker"), 0.7));
             store->mainContext().insert(added);
             run->appendKeyword(added);
         }},
        {"a search removed",
         [this] { store->mainContext().remove(result(QStringLiteral("habit tracker"))); }},
        {"new weights", [this] { run->setWeightIntent(0.2); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = told;
        step.change();
        EXPECT_GT(told, before);
        EXPECT_EQ(rows.rows(), KeywordRow::rows(*run));
    }
}

// Results outside any store tell of their changes by themselves: the rows follow them as they
// follow stored ones, a tick carried into the kept rows and anything else read afresh.
TEST(RunRowsOutsideAStoreTest, TheRowsFollowResultsThatNoStoreHolds) {
    AnalysisResults results;
    results.listing.appId = QStringLiteral("123");
    results.listing.country = QStringLiteral("us");
    results.listing.name = QStringLiteral("Tally Counter");
    results.weights = Weights{0.55, 0.30, 0.15};
    const auto run = std::make_shared<AnalysisRun>(results);
    QList<std::shared_ptr<KeywordResult>> kept;
    for (const ScoredKeyword& keyword :
         {search(QStringLiteral("habit tracker"), 0.9), search(QStringLiteral("tally"), 0.6)}) {
        kept.append(std::make_shared<KeywordResult>(keyword));
        run->appendKeyword(kept.last());
    }
    ASSERT_EQ(kept.first()->context(), nullptr);
    RunRows rows(run);
    ASSERT_EQ(rows.rows(), KeywordRow::rows(*run));
    kept.last()->setSelected(true);
    EXPECT_TRUE(rows.isRead());
    EXPECT_EQ(rows.rows(), KeywordRow::rows(*run));
    kept.last()->setIntent(0.95);
    EXPECT_FALSE(rows.isRead());
    EXPECT_EQ(rows.rows(), KeywordRow::rows(*run));
}

TEST_F(RunRowsTest, OfTwoResultsWithOneIdTheFirstHoldsTheTick) {
    auto twin = std::make_shared<KeywordResult>(search(QStringLiteral("tally"), 0.6));
    twin->setId(result(QStringLiteral("tally"))->id());
    store->mainContext().insert(twin);
    run->appendKeyword(twin);
    RunRows rows(run);
    ASSERT_EQ(rows.rows(), KeywordRow::rows(*run));
    twin->setSelected(true);
    EXPECT_EQ(rows.rows(), KeywordRow::rows(*run));
    result(QStringLiteral("tally"))->setSelected(true);
    EXPECT_EQ(rows.rows(), KeywordRow::rows(*run));
}

// A run of thousands is scored again on a worker: the rows stay as they were meanwhile and the
// fresh ones arrive with a change notice.
TEST_F(RunRowsTest, ALargeRunKeepsItsRowsWhileAWorkerScoresAChange) {
    for (int index = 0; index < RunRows::asideResults; ++index) {
        auto added = std::make_shared<KeywordResult>(
            search(QStringLiteral("search %1").arg(index), 0.5));
        store->mainContext().insert(added);
        run->appendKeyword(added);
    }
    const auto rows = std::make_shared<RunRows>(run);
    const QList<KeywordRow> before = rows->rows();
    ASSERT_EQ(before, KeywordRow::rows(*run));
    result(QStringLiteral("counter"))->setIntent(0.95);
    EXPECT_EQ(rows->rows(), before);
    bool told = false;
    QObject::connect(rows.get(), &Observable::changed, [&told] { told = true; });
    ASSERT_TRUE(test::waitUntil([&] { return rows->isRead(); }));
    EXPECT_TRUE(told);
    EXPECT_EQ(rows->rows(), KeywordRow::rows(*run));
    EXPECT_NE(rows->rows(), before);
}

// A tick made while a worker scores a change of a large run shows at once and is never undone:
// neither by the rows kept meanwhile nor by the worker's, which were copied before it.
TEST_F(RunRowsTest, ATickMadeWhileAWorkerScoresIsNeverUndone) {
    for (int index = 0; index < RunRows::asideResults; ++index) {
        auto added = std::make_shared<KeywordResult>(
            search(QStringLiteral("search %1").arg(index), 0.5));
        store->mainContext().insert(added);
        run->appendKeyword(added);
    }
    const auto rows = std::make_shared<RunRows>(run);
    const auto tallyTicked = [&rows, this] {
        const QUuid id = result(QStringLiteral("tally"))->id();
        const QList<KeywordRow>& shown = rows->rows();
        return std::any_of(shown.begin(), shown.end(),
                           [&id](const KeywordRow& row) { return row.id == id && row.selected; });
    };
    ASSERT_FALSE(tallyTicked());
    result(QStringLiteral("counter"))->setIntent(0.95);
    // Asking for the rows starts the worker on a copy of the results without the tick; the
    // worker is held until the tick is made, or it could finish first.
    auto held = std::make_unique<test::PoolHold>();
    rows->rows();
    ASSERT_FALSE(rows->isRead());
    QList<bool> shownAtEachNotice;
    const QMetaObject::Connection notices = QObject::connect(
        rows.get(), &Observable::changed, [&] { shownAtEachNotice.append(tallyTicked()); });
    result(QStringLiteral("tally"))->setSelected(true);
    EXPECT_TRUE(tallyTicked());
    held.reset();
    ASSERT_TRUE(test::waitUntil([&] { return rows->isRead(); }));
    QObject::disconnect(notices);
    EXPECT_FALSE(shownAtEachNotice.isEmpty());
    EXPECT_FALSE(shownAtEachNotice.contains(false));
    EXPECT_TRUE(tallyTicked());
    EXPECT_EQ(rows->rows(), KeywordRow::rows(*run));
    // A tick taken back meanwhile is carried the same way.
    result(QStringLiteral("habit tracker"))->setIntent(0.2);
    held = std::make_unique<test::PoolHold>();
    rows->rows();
    ASSERT_FALSE(rows->isRead());
    result(QStringLiteral("tally"))->setSelected(false);
    EXPECT_FALSE(tallyTicked());
    held.reset();
    ASSERT_TRUE(test::waitUntil([&] { return rows->isRead(); }));
    EXPECT_FALSE(tallyTicked());
    EXPECT_EQ(rows->rows(), KeywordRow::rows(*run));
}

// The run a window opens on is read ahead of its view, and the view joins that read rather than
// starting a second. A read dropped before any view joined it (the start turned out signed out)
// files nothing, and a view asking after the drop, even while the dropped read still ends, gets
// its rows all the same; one a view has joined is not dropped.
TEST(RunRowsReadAheadTest, AViewJoinsTheReadAheadAndADroppedOneKeepsNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("store.sqlite"));
    {
        auto store = ModelContainer::open(Schema::current(), path);
        AnalysisResults results;
        results.listing.appId = QStringLiteral("123");
        results.listing.country = QStringLiteral("us");
        results.weights = Weights{0.55, 0.30, 0.15};
        auto run = std::make_shared<AnalysisRun>(results);
        store->mainContext().insert(run);
        for (const auto& [text, intent] : {std::pair{"habit tracker", 0.9}, std::pair{"tally", 0.6},
                                           std::pair{"counter", 0.3}}) {
            auto result = std::make_shared<KeywordResult>(search(QString::fromLatin1(text), intent));
            store->mainContext().insert(result);
            run->appendKeyword(result);
        }
        store->mainContext().save();
    }
    struct Case {
        const char* name;
        bool viewBeforeDrop;
        // Whether the dropped read has ended before a view asks.
        bool droppedReadEnds;
    };
    for (const Case& step : {Case{"dropped, the view asks later", false, true},
                             Case{"dropped, the view asks while it ends", false, false},
                             Case{"joined by the view, then dropped", true, false}}) {
        SCOPED_TRACE(step.name);
        auto store = ModelContainer::open(Schema::current(), path);
        ModelContext& context = store->mainContext();
        const auto run = context.fetch<AnalysisRun>().value(0);
        ASSERT_TRUE(run);
        ASSERT_TRUE(context.relationUnread(*run, AnalysisRun::KeywordsProperty));
        const auto rows = std::make_shared<RunRows>(run);
        auto held = std::make_unique<test::PoolHold>();
        rows->readAhead(context);
        ASSERT_TRUE(rows->isReading());
        std::optional<QCoro::Task<bool>> view;
        if (step.viewBeforeDrop) {
            view = rows->readInBackground(context);
        }
        rows->dropReadAhead();
        if (step.droppedReadEnds) {
            held.reset();
            ASSERT_TRUE(test::waitUntil([&] { return !rows->isReading(); }));
            EXPECT_TRUE(context.relationUnread(*run, AnalysisRun::KeywordsProperty));
            EXPECT_FALSE(rows->isRead());
        }
        if (!view) {
            view = rows->readInBackground(context);
        }
        held.reset();
        EXPECT_TRUE(test::runTask(std::move(*view)));
        EXPECT_FALSE(context.relationUnread(*run, AnalysisRun::KeywordsProperty));
        ASSERT_TRUE(rows->isRead());
        EXPECT_EQ(rows->rows().size(), 3);
        EXPECT_EQ(rows->rows(), KeywordRow::rows(*run));
    }
}

// The rows of a run read from the file are scored as soon as the worker has read its results,
// in the order the run lists them (not the order they were stored in), and a change of the run
// while they are read is scored too.
TEST(RunRowsReadAheadTest, ARunReadFromTheFileIsScoredInItsOwnOrderAndWithItsChanges) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("store.sqlite"));
    {
        auto store = ModelContainer::open(Schema::current(), path);
        ModelContext& context = store->mainContext();
        AnalysisResults results;
        results.listing.appId = QStringLiteral("123");
        results.listing.country = QStringLiteral("us");
        results.weights = Weights{0.55, 0.30, 0.15};
        auto run = std::make_shared<AnalysisRun>(results);
        context.insert(run);
        // Stored first and ticked, yet listed after an unticked twin with its id: the twin, first
        // in the run, holds the tick.
        auto ticked = std::make_shared<KeywordResult>(search(QStringLiteral("tally"), 0.6));
        ticked->setSelected(true);
        auto twin = std::make_shared<KeywordResult>(search(QStringLiteral("tally"), 0.6));
        twin->setId(ticked->id());
        auto counter = std::make_shared<KeywordResult>(search(QStringLiteral("counter"), 0.3));
        for (const auto& result : {ticked, twin, counter}) {
            context.insert(result);
        }
        for (const auto& result : {counter, twin, ticked}) {
            run->appendKeyword(result);
        }
        context.save();
    }
    struct Case {
        const char* name;
        std::function<void(AnalysisRun&)> meanwhile;
    };
    for (const Case& step :
         {Case{"nothing changes meanwhile", [](AnalysisRun&) {}},
          Case{"new weights meanwhile", [](AnalysisRun& run) { run.setWeightIntent(0); }}}) {
        SCOPED_TRACE(step.name);
        auto store = ModelContainer::open(Schema::current(), path);
        ModelContext& context = store->mainContext();
        const auto run = context.fetch<AnalysisRun>().value(0);
        ASSERT_TRUE(run);
        const auto rows = std::make_shared<RunRows>(run);
        auto held = std::make_unique<test::PoolHold>();
        QCoro::Task<bool> view = rows->readInBackground(context);
        step.meanwhile(*run);
        held.reset();
        EXPECT_TRUE(test::runTask(std::move(view)));
        ASSERT_TRUE(rows->isRead());
        const QList<KeywordRow> fresh = KeywordRow::rows(*run);
        EXPECT_EQ(rows->rows(), fresh);
        ASSERT_EQ(fresh.size(), 3);
        EXPECT_TRUE(std::none_of(fresh.begin(), fresh.end(),
                                 [](const KeywordRow& row) { return row.selected; }));
    }
}

} // namespace
} // namespace vantora
