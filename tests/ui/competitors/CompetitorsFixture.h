#pragma once

#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "app/ScreenContext.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/Listing.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "support/FakeHttpServer.h"
#include "ui/shell/ScreenFactory.h"

namespace vantora::test {

// The program's services over an empty store and a fake App Store on 127.0.0.1, a window
// model, the tracked app 1 and one run of it in the storefront "us".
class CompetitorsFixture : public ::testing::Test {
public:
    // Runs queued events until the condition holds or the wait gives up.
    static bool waitUntil(const std::function<bool()>& condition);

protected:
    CompetitorsFixture();
    ~CompetitorsFixture() override;

    // A lookup or search record of an app, as the store sends it.
    static QJsonObject appRecord(qint64 id, const QString& name, qint64 ratings = 0);
    static QByteArray results(const QJsonArray& apps);
    // Stored competitor objects as the analysis writes them.
    void storeCompetitors(const QJsonArray& competitors, const QStringList& seeds);
    // Answers every search with these apps and every lookup with the apps it asks for.
    void serveApps(const QList<QJsonObject>& apps);
    // What a page of the window works on, its shared parts made by the window's factory.
    ScreenContext context() { return {*services, window, ScreenFactory::parts()}; }
    FakeHttpServer server;
    std::unique_ptr<AppServices> services;
    WindowModel window;
    std::shared_ptr<TrackedApp> app;
    std::shared_ptr<AnalysisRun> run;
};

} // namespace vantora::test
