#include "AppPageFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "model/AnalysisRun.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/FakeAnswer.h"
#include "support/ReceivedRequest.h"

namespace vantora::test {

AppPageFixture::AppPageFixture()
    : services(std::make_unique<AppServices>(
          ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
          AppServices::Endpoints{store.baseUrl(), store.baseUrl(), connect.baseUrl()})) {}

AppPageFixture::~AppPageFixture() = default;

bool AppPageFixture::waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer bound(10000);
    while (!condition()) {
        if (bound.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QByteArray AppPageFixture::lookupBody(qint64 id, const QString& name, const QString& seller,
                                      const QStringList& genres) {
    QJsonObject app{{QStringLiteral("trackId"), id},
                    {QStringLiteral("trackName"), name},
                    {QStringLiteral("releaseDate"), QStringLiteral("2020-01-01")}};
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
        const qint64 id = request.queryValue(QStringLiteral("id")).toLongLong();
        return FakeAnswer::json(200, lookupBody(id, QStringLiteral("App %1").arg(id),
                                                QStringLiteral("Maker %1").arg(id)));
    });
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
    run->setId(QUuid::createUuid());
    run->setStorefront(storefront);
    run->setCreatedAt(created);
    run->setJudge(QStringLiteral("judge-1"));
    app->appendRun(run);
    return run;
}

} // namespace vantora::test
