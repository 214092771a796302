#pragma once

#include <memory>

#include <QDateTime>
#include <QTemporaryDir>
#include <QUuid>

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "model/Exploration.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/ExploreResults.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/FakeHttpServer.h"
#include "tracking/WatchStore.h"
#include "tracking/WatchedApp.h"
#include "support/ui/KeptServices.h"

namespace vantora::test {

// The program's services over a store in memory, preferences in a folder of their own and every
// outside service on a fake on this machine; signed in when asked, by a kept device secret.
class ShellFixture {
public:
    // A keyring given stands in for the secrets in memory, a store given for the one in memory.
    explicit ShellFixture(bool signedIn = true, std::shared_ptr<SecretStore> keyring = nullptr,
                          std::unique_ptr<ModelContainer> store = nullptr) {
        qputenv("VantoraAPIBaseURL", server.baseUrl().toString().toUtf8());
        qputenv("VantoraSupabaseURL", server.baseUrl().toString().toUtf8());
        if (signedIn) {
            secrets->put(QStringLiteral("device-secret"), AccountSession::deviceSecretKey());
        }
        services = std::make_unique<AppServices>(
            store ? std::move(store) : ModelContainer::inMemory(Schema::current()),
            std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("defaults.ini"))),
            keyring ? std::move(keyring) : secrets,
            AppServices::Endpoints{server.url(QStringLiteral("/store")),
                                   server.url(QStringLiteral("/hints")),
                                   server.url(QStringLiteral("/connect"))});
    }

    // Work a page left going never resumes into services that are gone: they end after the
    // last test.
    ~ShellFixture() { keepToTheEnd(std::move(services)); }

    ModelContext& context() const { return services->store().mainContext(); }

    // A tracked app used `age` minutes ago, so the lists put the youngest first.
    std::shared_ptr<TrackedApp> addApp(const QString& appId, const QString& name, int age = 0) {
        auto app = std::make_shared<TrackedApp>(appId, name, QStringLiteral("Telmar Works"),
                                                QStringLiteral("us"), QString(), QString(),
                                                QString(), std::nullopt);
        app->setLastUsed(QDateTime::currentDateTimeUtc().addSecs(-60 * age));
        context().insert(app);
        context().save();
        return app;
    }

    // An empty judged run of the app in its storefront an hour ago, its selection made, for the
    // caller to give searches.
    std::shared_ptr<AnalysisRun> addRun(const std::shared_ptr<TrackedApp>& app,
                                        const QString& listingName) {
        AnalysisResults results;
        results.listing.appId = app->appId();
        results.listing.country = QStringLiteral("us");
        results.listing.name = listingName;
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = QStringLiteral("kelo:kelo-latest");
        results.generatedAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
        auto run = std::make_shared<AnalysisRun>(results);
        run->setSelectionInitialized(true);
        context().insert(run);
        app->appendRun(run);
        return run;
    }

    // A run of the app under its own name with four judged and chosen searches, saved, so the
    // Plan and Keywords pages have lines to show.
    std::shared_ptr<AnalysisRun> addJudgedRun(const std::shared_ptr<TrackedApp>& app) {
        const auto run = addRun(app, app->name());
        for (const char* text : {"sleep sounds", "white noise", "rain sounds", "alarm clock"}) {
            auto keyword = std::make_shared<KeywordResult>();
            keyword->setId(QUuid::createUuid());
            keyword->setText(QString::fromLatin1(text));
            keyword->setSource(QStringLiteral("mined"));
            keyword->setIntent(0.8);
            keyword->setRealism(0.5);
            keyword->setSelected(true);
            context().insert(keyword);
            run->appendKeyword(keyword);
        }
        context().save();
        return run;
    }

    std::shared_ptr<Exploration> addExploration(const QString& name, const QString& storefront) {
        ExploreResults results;
        results.searches.append({QStringLiteral("white noise"), 61, {}, std::nullopt});
        auto exploration = std::make_shared<Exploration>(name, name, storefront, results);
        exploration->setCreatedAt(QDateTime::currentDateTimeUtc());
        context().insert(exploration);
        context().save();
        return exploration;
    }

    // Puts an app on the watch list with today's record of it, for its page.
    WatchedApp watchApp(const QString& appId, const QString& name) {
        WatchedApp watched;
        watched.appId = appId;
        watched.storefront = QStringLiteral("us");
        watched.name = name;
        watched.seller = QStringLiteral("Acme Games Ltd");
        watched.addedAt = QDateTime::currentDateTime().addDays(-3);
        WatchSnapshot snapshot;
        snapshot.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        snapshot.name = name;
        snapshot.version = QStringLiteral("2.4");
        snapshot.genre = QStringLiteral("Productivity");
        snapshot.rating = 4.6;
        snapshot.ratingCount = 1200;
        WatchStore& watch = services->analysis().watch();
        watch.setLoaded(true);
        watch.setApps(watch.apps() + QList<WatchedApp>{watched});
        QHash<QString, QList<WatchSnapshot>> snapshots = watch.snapshots();
        snapshots.insert(watched.id(), {snapshot});
        watch.setSnapshots(snapshots);
        return watched;
    }

    QTemporaryDir folder;
    FakeHttpServer server;
    std::shared_ptr<MemoryStore> secrets = std::make_shared<MemoryStore>();
    std::unique_ptr<AppServices> services;
};

} // namespace vantora::test
