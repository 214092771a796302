#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/ScoredKeyword.h"
#include "support/FakeHttpServer.h"
#include "app/ScreenContext.h"
#include "ui/shell/ScreenFactory.h"

namespace vantora {

class AnalysisRun;
class TrackedApp;

namespace test {

// The program's services over an in-memory store, a private defaults file and fakes on this
// machine, with one tracked app, for screens that show an analysis run.
class PlanRunFixture {
public:
    PlanRunFixture();
    ~PlanRunFixture();

    // A judged search for a run: realism 3, the given intent and kind.
    static ScoredKeyword judged(const QString& text, double intent, const QString& kind);
    // A habit tracker's searches across every group, with top results.
    static QList<ScoredKeyword> habitSearches();

    // Stores a run of the app in the storefront with the searches.
    std::shared_ptr<AnalysisRun> addRun(const QString& storefront,
                                        const QList<ScoredKeyword>& keywords,
                                        double minScore = 45);
    // Stores a snapshot of the app's listing in App Store Connect.
    void addSnapshot(const QString& locale, const QString& subtitle, const QString& keywords,
                     const QString& version, bool live);

    ScreenContext context() { return {*services, window, ScreenFactory::parts()}; }

    QTemporaryDir folder;
    FakeHttpServer server;
    std::unique_ptr<AppServices> services;
    WindowModel window;
    std::shared_ptr<TrackedApp> app;
};

} // namespace test
} // namespace vantora
