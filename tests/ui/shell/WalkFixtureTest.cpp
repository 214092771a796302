#include <gtest/gtest.h>

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

#include "account/AccountSession.h"
#include "connect/ASCCredentials.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/CompetitorApp.h"
#include "model/Exploration.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Keychain.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ReportCache.h"
#include "support/FakeAppStoreConnect.h"
#include "support/TestKeys.h"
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

// The first competitor's id; the walk's fake App Store answers for every id.
constexpr qint64 walkFirstCompetitor = 700000000;
constexpr int walkCompetitors = 300;

// The stored competitors of a run as the analysis writes them, and the searches it found them by.
JSONValue walkFixtureMeta(QRandomGenerator& random) {
    JSONValue::Array competitors;
    for (int index = 0; index < walkCompetitors; ++index) {
        const qint64 id = walkFirstCompetitor + index;
        const std::optional<double> kind =
            index % 9 == 0 ? std::nullopt : std::optional<double>(random.generateDouble());
        const CompetitorApp app(QString::number(id), QStringLiteral("Rival %1").arg(id),
                                QStringLiteral("Maker of Rival %1 & Sons").arg(id),
                                {QStringLiteral("Health & Fitness")}, QString(),
                                100 + (id % 977) * 31, 1 + index % 6, 1 + index % 50, kind);
        competitors.append(competitorJSON(app));
    }
    JSONValue::Object meta;
    meta.insert(QStringLiteral("seeds"),
                JSONValue::stringArray({QStringLiteral("sleep sounds"), QStringLiteral("white noise"),
                                        QStringLiteral("rain sounds"), QStringLiteral("baby sleep")}));
    meta.insert(QStringLiteral("competitors"), JSONValue(std::move(competitors)));
    return JSONValue(std::move(meta));
}

// A niche exploration of the seed with its apps and searches.
std::shared_ptr<Exploration> walkFixtureExploration(QRandomGenerator& random, const QString& seed,
                                                    const QDateTime& at) {
    ExploreResults results;
    results.seeds = {seed};
    results.generatedAt = at;
    for (int index = 0; index < 60; ++index) {
        ExploreResults::App app;
        app.id = QString::number(walkFirstCompetitor + index);
        app.name = QStringLiteral("Rival %1").arg(app.id);
        app.genre = QStringLiteral("Health & Fitness");
        app.ratings = 100 + index * 37;
        app.hits = 1 + index % 5;
        app.bestRank = 1 + index % 20;
        results.apps.append(app);
    }
    for (int index = 0; index < 400; ++index) {
        ExploreResults::Search search;
        search.text = walkFixtureSearch(random, index);
        search.score = random.generateDouble();
        search.origins = {QStringLiteral("hint")};
        results.searches.append(search);
    }
    auto exploration = std::make_shared<Exploration>(seed, seed, QStringLiteral("us"), results);
    exploration->setCreatedAt(at);
    return exploration;
}

// A year of the first app's analytics reports, one file of each report a day, where the program
// keeps what it downloads.
void walkFixtureReports(const QString& appId, const QDate& today) {
    const ReportCache cache;
    const QStringList reports{test::FakeAppStoreConnect::discovery(),
                              test::FakeAppStoreConnect::downloads(),
                              test::FakeAppStoreConnect::purchases()};
    for (int back = 365; back > 0; --back) {
        const QDate day = today.addDays(-back);
        const QString stamp = day.toString(QStringLiteral("yyyyMMdd"));
        for (const QString& report : reports) {
            const auto path = cache.fileLocation(
                appId, report,
                day.addDays(1).toString(Qt::ISODate) + QStringLiteral("_ONGOING_") +
                    report.left(1).toLower() + stamp + QStringLiteral("_0.tsv"));
            ASSERT_TRUE(path.has_value());
            ReportCache::write(test::FakeAppStoreConnect::dayReport(report, day), *path);
        }
    }
}

// Writes the store, watch list, report files and keyring of a busy user for the walk through the
// real program (tests/walk): ten apps, runs of 15,000 and 5,000 searches (the second mostly weak
// fits), 400 followed searches per app, 300 competitors of the first app, three explorations, a
// year of the first app's reports and 120 watched apps with 40 days of history; the first app is
// connected to App Store Connect. Skipped unless VANTORA_WALK_STORE names the store file; it signs
// in and keeps the App Store Connect key through the session's keyring. With VANTORA_WALK_SIZE
// set to "small" it writes the first app alone, with 400 searches, and nothing beside the store
// but the keyring: enough for a test that only opens a page, written in a moment.
TEST(WalkFixture, WritesAStoreOfRealSize) {
    const QString path = qEnvironmentVariable("VANTORA_WALK_STORE");
    if (path.isEmpty()) {
        GTEST_SKIP() << "VANTORA_WALK_STORE is not set";
    }
    const bool small = qEnvironmentVariable("VANTORA_WALK_SIZE") == QLatin1String("small");
    QRandomGenerator random(20261216);
    const auto container = ModelContainer::open(Schema::current(), path);
    ModelContext& context = container->mainContext();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int index = 0; index < (small ? 1 : 10); ++index) {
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
        if (index == 0) {
            results.meta = walkFixtureMeta(random);
            app->setAscConnected(true);
        }
        auto run = std::make_shared<AnalysisRun>(results);
        run->setSelectionInitialized(true);
        app->appendRun(run);
        const int searches = small ? 400 : index == 0 ? 15'000 : index == 1 ? 5'000 : 200;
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
    if (!small) {
        for (const QString& seed : {QStringLiteral("sleep sounds"), QStringLiteral("rain & storm"),
                                    QStringLiteral("צלילי שינה")}) {
            context.insert(walkFixtureExploration(random, seed, now.addDays(-3)));
        }
    }
    context.save();
    if (!small) {
        walkFixtureReports(QStringLiteral("1484441000"), now.date());
        // The watch list lives beside the store, in the same data folder.
        WatchStore watch(nullptr);
        test::fillBusyWatchList(watch);
        const std::optional<QString> failed = watch.save().result();
        ASSERT_FALSE(failed.has_value()) << failed->toStdString();
    }

    Keychain::save(QStringLiteral("walk-device-secret"), AccountSession::deviceSecretKey());
    Keychain::save(QStringLiteral("reader@example.com"), AccountSession::accountEmailKey());
    const ASCCredentials key{ASCKeyKind::team, QStringLiteral("walk-issuer"),
                             QStringLiteral("WALKKEY1"), test::makeEcKeyPem().trimmed()};
    Keychain::save(QString::fromUtf8(key.toJson()), ASCCredentials::keychainItem());
}

} // namespace
} // namespace vantora
