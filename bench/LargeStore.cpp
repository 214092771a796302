/*
 * Fills a store file with synthetic data in bulk: apps, their runs, and the judged searches of
 * each run. One running number passes through the nested loops, varies the text and intent of each
 * result, and ends up as the count returned. Objects are linked in memory from app to run to
 * result, and one explicit save follows the last of them.
 */
#include "LargeStore.h"

#include <memory>

#include <QDateTime>
#include <QJsonDocument>
#include <QUuid>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Listing.h"
#include "model/Schema.h"
#include "model/ScoredKeyword.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora::bench {

namespace {

// A result about as large as a real one: ten top results and two probability maps, made the
// way the program makes one from a judged search, so the stored columns are the ones its screens
// read.
std::shared_ptr<KeywordResult> largeStoreResult(int index) {
    // The result is built by handing a filled ScoredKeyword to KeywordResult's constructor, so the
    // test data follows any change to that conversion. Apart from the random id, the content
    // depends on index alone.
    ScoredKeyword scored;
    scored.id = QUuid::createUuid();
    scored.candidate.text = QStringLiteral("habit tracker search %1").arg(index);
    scored.candidate.country = QStringLiteral("us");
    scored.candidate.source = QStringLiteral("T,D");
    scored.candidate.origins = {QStringLiteral("title:habit"), QStringLiteral("desc:tracker")};
    for (int i = 0; i < 10; ++i) {
        scored.serp.append(SerpEntry{QString::number(100000 + i),
                                     QStringLiteral("Habit App %1").arg(i),
                                     QStringLiteral("Health & Fitness"), 12345 + i});
    }
    // Cycles through fifty values: index 0 gives 0.50, 49 gives 0.99 and 50 is back at 0.50, so
    // the intent stays below 1 however many results are made.
    scored.judgment.intent = 0.5 + (index % 50) / 100.0;
    scored.judgment.serpFit = 0.4;
    scored.judgment.realism = 0.7;
    scored.judgment.realismProbabilities = {
        {QStringLiteral("high"), 0.7}, {QStringLiteral("low"), 0.1}, {QStringLiteral("medium"), 0.2}};
    scored.judgment.realismConfidence = 0.8;
    scored.judgment.kind = QStringLiteral("generic_category");
    scored.judgment.kindProbabilities = {{QStringLiteral("competitor_or_brand"), 0.1},
                                         {QStringLiteral("generic_category"), 0.8},
                                         {QStringLiteral("unrelated"), 0.1}};
    scored.judgment.kindConfidence = 0.9;
    scored.judgment.inputTokens = 420;
    return std::make_shared<KeywordResult>(scored);
}

} // namespace

int LargeStore::build(const QString& path) const {
    auto store = ModelContainer::open(Schema::current(), path);
    auto& context = store->mainContext();
    // Leaves saving to the one call after the loops.
    context.setAutosaveEnabled(false);
    int index = 0;
    for (int a = 0; a < apps; ++a) {
        const QString appId = QString::number(1000 + a);
        const QString name = QStringLiteral("App %1").arg(a);
        auto app = std::make_shared<TrackedApp>(
            appId, name, QStringLiteral("Maker"), QStringLiteral("us"),
            QStringLiteral("Tracks habits"), QStringLiteral("Subtitle"),
            QStringLiteral("https://apps.apple.com/app/id%1").arg(appId), std::nullopt);
        // Only the app is inserted directly; its runs and their results are attached through
        // appendRun and appendKeyword.
        context.insert(app);
        const Listing listing{appId,
                              QStringLiteral("us"),
                              name,
                              QStringLiteral("Habit Tracker & Daily Planner"),
                              {QStringLiteral("Productivity"), QStringLiteral("Health & Fitness")},
                              QStringLiteral("Build habits that last."),
                              QStringLiteral("Tracks habits"),
                              QStringLiteral("Maker"),
                              std::nullopt};
        for (int r = 0; r < runsPerApp; ++r) {
            auto run = std::make_shared<AnalysisRun>();
            run->setId(QUuid::createUuid());
            // Dates lie in the past and rise with r: with two runs per app, run 0 is two days old
            // and run 1 one day old, so the run appended last is the newest.
            run->setCreatedAt(QDateTime::currentDateTimeUtc().addDays(r - runsPerApp));
            run->setStorefront(QStringLiteral("us"));
            run->setMetaJSON(QByteArrayLiteral("{}"));
            run->setListingJSON(QJsonDocument(listing.toJson()).toJson(QJsonDocument::Compact));
            app->appendRun(run);
            for (int k = 0; k < resultsPerRun; ++k) {
                // The number carries on across runs and apps, so no search text repeats within a
                // build; the defaults use 0 to 149,999 (3 * 2 * 25,000 results).
                run->appendKeyword(largeStoreResult(index++));
            }
        }
    }
    context.save();
    return index;
}

} // namespace vantora::bench
