#include "app/SessionAnalysisAccess.h"

#include <algorithm>
#include <cmath>

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "appstore/SearchTopStore.h"
#include "model/AnalysisRun.h"
#include "model/AppSettings.h"
#include "model/TrackedApp.h"
#include "platform/Clock.h"
#include "platform/NetworkLibrary.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/PlanExporter.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"

namespace vantora {

SessionAnalysisAccess::SessionAnalysisAccess(AnalysisSession& session, UserDefaults& defaults)
    : m_session(session)
    , m_defaults(defaults)
    , m_scores(session.ranks(), session.popularity(), session.searchTops()) {}

std::shared_ptr<TrackedApp> SessionAnalysisAccess::trackedApp(const QString& appId) const {
    FetchDescriptor<TrackedApp> descriptor;
    descriptor.filter = [appId](const TrackedApp& app) {
        return app.appId() == appId;
    };
    try {
        const auto apps = m_session.container().mainContext().fetch(descriptor);
        return apps.isEmpty() ? nullptr : apps.first();
    } catch (const std::exception&) {
        // The callers treat an unreadable store like a missing app: they answer without it.
        return nullptr;
    }
}

QCoro::Task<void> SessionAnalysisAccess::prepareLookups(QString appId, QString storefront) {
    const std::shared_ptr<TrackedApp> app = trackedApp(appId);
    if (!app) {
        co_return;
    }
    const std::shared_ptr<AnalysisRun> run = PlanExporter::latestRun(*app, storefront);
    if (!run) {
        co_return;
    }
    m_session.ranks().load(appId);
    const QStringList searches = PlanExporter::searchKeys(*run);
    const QString runStorefront = run->storefront();
    auto popularity = m_session.popularity().loadCached(runStorefront, searches);
    co_await std::move(popularity);
    auto tops = m_session.searchTops().restore(runStorefront, searches);
    co_await std::move(tops);
    // A score look-up under way asks for the app's rating count itself, and a read has already
    // waited its bound for it: waiting here again would hold the read twice as long.
    const QString key = appId + QLatin1Char('|') + runStorefront.toLower();
    if (m_session.scoreLookups().contains(key)) {
        co_return;
    }
    auto rating = m_session.searchTops().ensureLookup(appId, runStorefront);
    co_await std::move(rating);
}

QCoro::Task<bool> SessionAnalysisAccess::awaitScores(QString appId, QString storefront,
                                                    double seconds) {
    const double started = Clock::current().uptime();
    if (m_session.isAnalyzing(appId, storefront)) {
        co_return false;
    }
    std::shared_ptr<TrackedApp> app = trackedApp(appId);
    std::shared_ptr<AnalysisRun> run = app ? PlanExporter::latestRun(*app, storefront) : nullptr;
    if (!run) {
        co_return false;
    }
    // Without the network library every look-up would fail: the read fails at once with the
    // loader's reason instead of waiting out its bound for scores that cannot come.
    NetworkLibrary::required();
    // The look-ups are started first, and what the answer reads is loaded while they run, so
    // the bound holds the loading too rather than the loading coming after the wait.
    auto starting = m_session.awaitScoreLookups(std::move(app), std::move(run), 0);
    if (!co_await std::move(starting)) {
        co_return false;
    }
    auto preparing = prepareLookups(appId, storefront);
    co_await std::move(preparing);
    app = trackedApp(appId);
    run = app ? PlanExporter::latestRun(*app, storefront) : nullptr;
    if (!run) {
        co_return false;
    }
    const double left = std::max(0.0, seconds - (Clock::current().uptime() - started));
    auto waiting = m_session.awaitScoreLookups(std::move(app), std::move(run), left);
    const bool stillRunning = co_await std::move(waiting);
    co_return stillRunning;
}

std::optional<QString> SessionAnalysisAccess::runningAppId() const {
    if (!m_session.isRunning()) {
        return std::nullopt;
    }
    return m_session.runningAppKey();
}

bool SessionAnalysisAccess::isSignedIn() const {
    return m_session.account().isSignedIn();
}

void SessionAnalysisAccess::findKeywords(const QString& appId) {
    if (const std::shared_ptr<TrackedApp> app = trackedApp(appId)) {
        m_session.findKeywords(app, AppSettings::load(m_defaults));
    }
}

JSONValue SessionAnalysisAccess::analysisStatus(const QString& appId) const {
    const bool running = m_session.isRunning() && m_session.runningAppKey() == appId;
    JSONValue::Object status{{QStringLiteral("running"), running}};
    if (running) {
        status.insert(QStringLiteral("step"), m_session.message());
        if (const std::optional<double> progress = m_session.progress()) {
            status.insert(QStringLiteral("progress"), std::round(*progress * 100) / 100);
        }
    }
    if (const auto& failure = m_session.lastFailure(); failure && failure->appId == appId) {
        status.insert(QStringLiteral("last_error"), failure->message);
    }
    return JSONValue(std::move(status));
}

AppInfoStore& SessionAnalysisAccess::appInfo() const {
    return m_session.appInfo();
}

QStringList SessionAnalysisAccess::followedSearches(const TrackedApp& app,
                                                    const QString& storefront) const {
    return m_session.followedSearches(app, storefront);
}

} // namespace vantora
