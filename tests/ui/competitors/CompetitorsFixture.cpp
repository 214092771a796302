/*
 * Sets up the world a competitors test runs in and takes it down in a safe order. The constructor
 * points the services at the fake server and fills in an app and a run that agree on app id and
 * storefront. A test then stores competitors and registers answers before it builds a view,
 * because the view reads the run and starts requests. The destructor keeps the event loop turning
 * until pending work has ended, while server and services still exist.
 */
#include "CompetitorsFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/CompetitorStore.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/WatchStore.h"
#include "ui/competitors/CompetitorsTabState.h"
#include "platform/UserDefaults.h"

namespace vantora::test {

CompetitorsFixture::CompetitorsFixture() {
    // The server is declared before the services, so its address can be read here and it outlives
    // them. All three endpoints lead to it, and one set of registered answers covers them all.
    services = std::make_unique<AppServices>(
        ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
        AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()});
    app = std::make_shared<TrackedApp>(QStringLiteral("1"), QStringLiteral("Tidewell"),
                                       QStringLiteral("Harbor Labs"), QStringLiteral("us"),
                                       QString(), QString(), QString(), std::nullopt);
    run = std::make_shared<AnalysisRun>();
    run->setId(QUuid::createUuid());
    run->setStorefront(QStringLiteral("us"));
    run->setJudge(QStringLiteral("kelo:kelo-small"));
    // An empty object, not empty text, so that the metadata parses as JSON from the start.
    run->setMetaJSON("{}");
    Listing listing;
    listing.appId = QStringLiteral("1");
    listing.country = QStringLiteral("us");
    listing.name = QStringLiteral("Tidewell");
    run->setListingJSON(QJsonDocument(listing.toJson()).toJson(QJsonDocument::Compact));
}

CompetitorsFixture::~CompetitorsFixture() {
    // Loads still under way would wake up in stores the services have already let go.
    AnalysisSession& session = services->analysis();
    // Tab states are children of the window, which is how the destructor finds them without the
    // test handing them over.
    const auto states = window.findChildren<CompetitorsTabState*>();
    // The result is dropped on purpose of the call's form: if work hangs, teardown goes on once
    // the wait gives up.
    waitUntil([&] {
        for (const CompetitorsTabState* state : states) {
            if (state->loadingMore() || !state->judging().isEmpty()) {
                return false;
            }
        }
        return session.competitors().loading().isEmpty() && session.market().running().isEmpty() &&
               session.appInfo().inFlight().isEmpty() && session.watch().running().isEmpty();
    });
}

QJsonObject CompetitorsFixture::appRecord(qint64 id, const QString& name, qint64 ratings) {
    QJsonObject record{{QStringLiteral("trackId"), id},
                       {QStringLiteral("trackName"), name},
                       {QStringLiteral("sellerName"), QStringLiteral("Maker of %1").arg(name)},
                       {QStringLiteral("primaryGenreName"), QStringLiteral("Productivity")},
                       {QStringLiteral("genres"), QJsonArray{QStringLiteral("Productivity")}},
                       {QStringLiteral("trackViewUrl"),
                        QStringLiteral("https://apps.example.test/app/id%1").arg(id)}};
    // Without ratings the field is left out altogether, so a test can serve an app whose record
    // has no count.
    if (ratings > 0) {
        record.insert(QStringLiteral("userRatingCount"), ratings);
    }
    return record;
}

QByteArray CompetitorsFixture::results(const QJsonArray& apps) {
    return QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), apps.size()},
                                     {QStringLiteral("results"), apps}})
        .toJson(QJsonDocument::Compact);
}

// This replaces the run's whole metadata. A test that needs further keys must add them afterwards,
// or they are lost.
void CompetitorsFixture::storeCompetitors(const QJsonArray& competitors, const QStringList& seeds) {
    QJsonObject meta{{QStringLiteral("competitors"), competitors},
                     {QStringLiteral("seeds"), QJsonArray::fromStringList(seeds)}};
    run->setMetaJSON(QJsonDocument(meta).toJson(QJsonDocument::Compact));
}

void CompetitorsFixture::serveApps(const QList<QJsonObject>& apps) {
    QJsonArray all;
    for (const QJsonObject& record : apps) {
        all.append(record);
    }
    const QByteArray body = results(all);
    server.answer("GET", "/search", FakeAnswer::json(200, body));
    // The handler keeps its own copy of the records, since it runs after this call has returned.
    // Ids nobody registered are left out of the answer: with app 12 served, a lookup for "11,12"
    // returns one record and a count of 1.
    server.handle("GET", "/lookup", [all](const ReceivedRequest& request) {
        const QStringList ids = request.queryValue(QStringLiteral("id")).split(u',');
        QJsonArray found;
        for (const QJsonValue& record : all) {
            if (ids.contains(QString::number(record.toObject().value("trackId").toInteger()))) {
                found.append(record);
            }
        }
        return FakeAnswer::json(200, results(found));
    });
}

bool CompetitorsFixture::waitUntil(const std::function<bool()>& condition) {
    // The limit is 20 seconds. The condition is checked before the deadline in each round, so one
    // that came true during the last round still counts. A false result means the time ran out,
    // and callers have to check it.
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace vantora::test
