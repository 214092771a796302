#include "LargeStore.h"

#include <memory>

#include <QDateTime>
#include <QJsonDocument>
#include <QUuid>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Listing.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora::bench {

namespace {

// A result about as large as a real one: ten search results and two probability maps.
std::shared_ptr<KeywordResult> largeStoreResult(int index) {
    auto result = std::make_shared<KeywordResult>();
    result->setId(QUuid::createUuid());
    result->setText(QStringLiteral("habit tracker search %1").arg(index));
    result->setSource(QStringLiteral("seed"));
    result->setOriginsJSON(QByteArrayLiteral("[\"seed\",\"suggest\"]"));
    result->setIntent(0.5 + (index % 50) / 100.0);
    result->setSerpFit(0.4);
    result->setRealism(0.7);
    result->setRealismProbsJSON(QByteArrayLiteral("{\"high\":0.7,\"low\":0.1,\"medium\":0.2}"));
    result->setRealismConfidence(0.8);
    result->setKind(QStringLiteral("same_kind"));
    result->setKindProbsJSON(
        QByteArrayLiteral("{\"competitor_or_brand\":0.1,\"same_kind\":0.8,\"unrelated\":0.1}"));
    result->setKindConfidence(0.9);
    QByteArray serp = "[";
    for (int i = 0; i < 10; ++i) {
        serp += QStringLiteral("%1{\"app_id\":\"%2\",\"name\":\"Habit App %3\",\"seller\":\"Maker "
                               "%3\",\"rating\":4.6,\"ratings\":12345}")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(100000 + i)
                    .arg(i)
                    .toUtf8();
    }
    result->setSerpJSON(serp + "]");
    result->setInputTokens(420);
    return result;
}

} // namespace

int LargeStore::build(const QString& path) const {
    auto store = ModelContainer::open(Schema::current(), path);
    auto& context = store->mainContext();
    context.setAutosaveEnabled(false);
    int index = 0;
    for (int a = 0; a < apps; ++a) {
        const QString appId = QString::number(1000 + a);
        const QString name = QStringLiteral("App %1").arg(a);
        auto app = std::make_shared<TrackedApp>(
            appId, name, QStringLiteral("Maker"), QStringLiteral("us"),
            QStringLiteral("Tracks habits"), QStringLiteral("Subtitle"),
            QStringLiteral("https://apps.apple.com/app/id%1").arg(appId), std::nullopt);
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
            run->setCreatedAt(QDateTime::currentDateTimeUtc().addDays(r - runsPerApp));
            run->setStorefront(QStringLiteral("us"));
            run->setMetaJSON(QByteArrayLiteral("{}"));
            run->setListingJSON(QJsonDocument(listing.toJson()).toJson(QJsonDocument::Compact));
            app->appendRun(run);
            for (int k = 0; k < resultsPerRun; ++k) {
                run->appendKeyword(largeStoreResult(index++));
            }
        }
    }
    context.save();
    return index;
}

} // namespace vantora::bench
