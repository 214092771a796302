/*
 * Stands up the program's services over an in-memory container and two fake HTTP servers, and
 * gives page tests small helpers to script answers and add data. The constructor builds one set of
 * services; startConnected throws that set away and builds another whose secret store already
 * holds a key. Data added through addTrackedApp lives in the current set, so a test that needs
 * both calls startConnected first. The servers are not replaced, so answers registered on them
 * hold for either set.
 */
#include "AppPageFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "connect/ASCCredentials.h"
#include "model/AnalysisRun.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/ConnectTestSupport.h"
#include "support/FakeAnswer.h"
#include "support/TestKeys.h"
#include "support/ui/ServicesOverFake.h"
#include "support/ReceivedRequest.h"

namespace vantora::test {

// The endpoints read the servers' base URLs here, which works because store and connect are
// declared before services and so are already constructed. The same order makes the services go
// before the servers at the end.
AppPageFixture::AppPageFixture()
    : services(std::make_unique<AppServices>(
          ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
          AppServices::Endpoints{store.baseUrl(), store.baseUrl(), connect.baseUrl()})) {}

AppPageFixture::~AppPageFixture() {
    // A page's checks may still wait on the fake store; they must end before the services go.
    if (services) {
        settleServices(*services);
    }
}

bool AppPageFixture::waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer bound(10000);
    // The condition is tested before the clock, so one that already holds returns true without
    // running a single event.
    while (!condition()) {
        if (bound.hasExpired()) {
            return false;
        }
        // Handles events for at most 20 ms per pass, so the bound is still checked while events
        // keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QByteArray AppPageFixture::lookupBody(qint64 id, const QString& name, const QString& seller,
                                      const QStringList& genres) {
    QJsonObject app{{QStringLiteral("trackId"), id},
                    {QStringLiteral("trackName"), name},
                    {QStringLiteral("releaseDate"), QStringLiteral("2020-01-01")}};
    // An empty seller or genre list leaves its key out altogether instead of writing an empty
    // value, so a test can cover a record that lacks the field.
    if (!seller.isEmpty()) {
        app.insert(QStringLiteral("sellerName"), seller);
    }
    if (!genres.isEmpty()) {
        app.insert(QStringLiteral("genres"), QJsonArray::fromStringList(genres));
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), 1},
                                     {QStringLiteral("results"), QJsonArray{app}}})
        .toJson(QJsonDocument::Compact);
}

void AppPageFixture::answerLookups() {
    store.handle("GET", QStringLiteral("/lookup"), [](const ReceivedRequest& request) {
        // An id that is missing or not a number converts to 0, so such a request is answered with
        // "App 0" rather than an error.
        const qint64 id = request.queryValue(QStringLiteral("id")).toLongLong();
        return FakeAnswer::json(200, lookupBody(id, QStringLiteral("App %1").arg(id),
                                                QStringLiteral("Maker %1").arg(id)));
    });
}

void AppPageFixture::startConnected(const QList<std::pair<QString, QString>>& apps) {
    QJsonArray data;
    for (const auto& [id, name] : apps) {
        data.append(resource(QStringLiteral("apps"), id,
                             {{QStringLiteral("name"), name},
                              {QStringLiteral("bundleId"), QStringLiteral("com.lumen.") + id},
                              {QStringLiteral("primaryLocale"), QStringLiteral("en-US")}}));
    }
    connect.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(200, listBody(data)));
    const ASCCredentials key =
        ASCCredentials::validate(ASCKeyKind::team, QStringLiteral("issuer-1"),
                                 QStringLiteral("KEY1"), makeEcKeyPem().trimmed());
    auto secrets = std::make_shared<MemoryStore>();
    secrets->put(QString::fromUtf8(key.toJson()), ASCCredentials::keychainItem());
    // The old set is destroyed before the new one is built, so the two never exist side by side.
    // Pointers and references taken from the old set are dead after this line.
    services.reset();
    services = std::make_unique<AppServices>(
        ModelContainer::inMemory(Schema::current()), nullptr, secrets,
        AppServices::Endpoints{store.baseUrl(), store.baseUrl(), connect.baseUrl()});
}

std::shared_ptr<TrackedApp> AppPageFixture::addTrackedApp(const QString& appId,
                                                          const QString& storefront) {
    auto app = std::make_shared<TrackedApp>(appId, QStringLiteral("Tally: Habit Tracker"),
                                            QStringLiteral("Lumen Labs"), storefront,
                                            QStringLiteral("Tracks daily habits."), QString(),
                                            QString(), std::nullopt);
    services->store().mainContext().insert(app);
    return app;
}

std::shared_ptr<AnalysisRun> AppPageFixture::addRun(const std::shared_ptr<TrackedApp>& app,
                                                    const QString& storefront,
                                                    const QDateTime& created) {
    auto run = std::make_shared<AnalysisRun>();
    // A fresh random id keeps two runs apart even when they share the storefront and the time.
    run->setId(QUuid::createUuid());
    run->setStorefront(storefront);
    run->setCreatedAt(created);
    run->setJudge(QStringLiteral("judge-1"));
    app->appendRun(run);
    return run;
}

} // namespace vantora::test
