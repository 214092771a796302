#include <gtest/gtest.h>

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

#include "account/AccountSession.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Keychain.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/ui/BusyWatchList.h"
#include "tracking/WatchStore.h"

namespace vantora {
namespace {

// Words that make searches of a busy user's length: two or three of them each.
QString walkFixtureSearch(QRandomGenerator& random, int index) {
    static const char* const words[] = {
        "sleep", "sounds", "white", "noise", "rain", "alarm", "clock", "meditation", "baby",
        "tracker", "habit", "focus", "timer", "calm", "night", "music", "relax", "breathing",
        "journal", "daily", "yoga", "study", "ocean", "forest", "storm", "fan", "brown", "pink"};
    constexpr int count = int(sizeof(words) / sizeof(words[0]));
    QString text = QString::fromLatin1(words[random.bounded(count)]) + QLatin1Char(' ') +
                   QString::fromLatin1(words[random.bounded(count)]);
    if (random.bounded(3) == 0) {
        text += QLatin1Char(' ') + QString::fromLatin1(words[random.bounded(count)]);
    }
    // Every search of a run is its own: the index makes the rare repeat unique.
    return text + QLatin1Char(' ') + QString::number(index);
}

// Writes the store, watch list and keyring of a busy user for the walk through the real program
// (tests/walk): ten apps, runs of 15,000 and 5,000 searches (the second mostly weak fits), 400
// followed searches per app and 120 watched apps with 40 days of history. Skipped unless
// VANTORA_WALK_STORE names the store file; it signs in through the session's keyring.
TEST(WalkFixture, WritesAStoreOfRealSize) {
    const QString path = qEnvironmentVariable("VANTORA_WALK_STORE");
    if (path.isEmpty()) {
        GTEST_SKIP() << "VANTORA_WALK_STORE is not set";
    }
    QRandomGenerator random(20261216);
    const auto container = ModelContainer::open(Schema::current(), path);
    ModelContext& context = container->mainContext();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int index = 0; index < 10; ++index) {
        const QString appId = QString::number(1484441000 + index);
        const QString name = index == 0 ? QStringLiteral("Lumen: Sleep Better")
                                        : QStringLiteral("Walk App %1").arg(index);
        auto app = std::make_shared<TrackedApp>(appId, name, QStringLiteral("Telmar Works"),
                                                QStringLiteral("us"), QString(), QString(),
                                                QString(), std::nullopt);
        app->setSubtitle(QStringLiteral("Rain sounds and gentle alarms"));
        app->setLastUsed(now.addSecs(-60 * index));
        context.insert(app);
        AnalysisResults results;
        results.listing.appId = appId;
        results.listing.country = QStringLiteral("us");
        results.listing.name = name;
        results.listing.subtitle = app->subtitle();
        results.listing.oneLiner = QStringLiteral("Fall asleep to rain and wake up gently.");
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = QStringLiteral("kelo:kelo-latest");
        results.generatedAt = now.addSecs(-3600 * (index + 1));
        auto run = std::make_shared<AnalysisRun>(results);
        run->setSelectionInitialized(true);
        app->appendRun(run);
        const int searches = index == 0 ? 15'000 : index == 1 ? 5'000 : 200;
        QStringList followed;
        for (int each = 0; each < searches; ++each) {
            auto keyword = std::make_shared<KeywordResult>();
            keyword->setId(QUuid::createUuid());
            keyword->setText(walkFixtureSearch(random, each));
            keyword->setSource(QStringLiteral("mined"));
            // The second app's run is mostly weak fits, as a broad app's is.
            const double intent = index == 1 && each % 10 != 0 ? 0.1 + random.generateDouble() * 0.2
                                                              : random.generateDouble();
            keyword->setIntent(intent);
            keyword->setRealism(random.generateDouble());
            keyword->setSelected(random.bounded(4) != 0);
            run->appendKeyword(keyword);
            if (followed.size() < 400 && each % 2 == 0) {
                followed.append(keyword->text());
            }
        }
        app->followSearches(followed, QStringLiteral("us"));
    }
    context.save();

    // The watch list lives beside the store, in the same data folder.
    WatchStore watch(nullptr);
    test::fillBusyWatchList(watch);
    watch.save();
    ASSERT_FALSE(watch.saveError().has_value()) << watch.saveError()->toStdString();

    Keychain::save(QStringLiteral("walk-device-secret"), AccountSession::deviceSecretKey());
    Keychain::save(QStringLiteral("reader@example.com"), AccountSession::accountEmailKey());
}

} // namespace
} // namespace vantora
