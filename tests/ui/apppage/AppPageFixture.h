#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "platform/UserDefaults.h"
#include "app/WindowModel.h"
#include "support/FakeHttpServer.h"

namespace vantora {
class AnalysisRun;
class TrackedApp;
} // namespace vantora

namespace vantora::test {

// The program's services over a store in memory, with the App Store and App Store Connect
// faked on this machine, and one window's model.
class AppPageFixture : public ::testing::Test {
protected:
    AppPageFixture();
    ~AppPageFixture() override;

    // Runs the event loop until the condition holds; false after a bound of ten seconds, which
    // is there only so that a broken test ends instead of hanging.
    static bool waitFor(const std::function<bool()>& condition);
    // A lookup answer of one app.
    static QByteArray lookupBody(qint64 id, const QString& name, const QString& seller,
                                 const QStringList& genres = {});
    // Answers every lookup with the app of the requested id, named "App <id>".
    void answerLookups();
    std::shared_ptr<TrackedApp> addTrackedApp(const QString& appId, const QString& storefront);
    // Makes the services anew with an App Store Connect key stored, so the session starts
    // connected; the fake account holds the given apps (id, name).
    void startConnected(const QList<std::pair<QString, QString>>& apps);
    std::shared_ptr<AnalysisRun> addRun(const std::shared_ptr<TrackedApp>& app,
                                        const QString& storefront, const QDateTime& created);

    FakeHttpServer store;
    FakeHttpServer connect;
    std::unique_ptr<AppServices> services;
    WindowModel window;
};

} // namespace vantora::test
