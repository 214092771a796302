/*
 * Runs a repeating chain of checks as coroutines for as long as someone is signed in. A change of
 * the signed-in state goes through restart, which cancels the current schedule's token and, when
 * signed in, launches schedule with a new one. The schedule awaits runChecks, announces the end of
 * the chain, sleeps and loops. The token is how the object ends work under way, so it is tested
 * after each wait that more work follows.
 */
#include "app/DailyChecks.h"

#include <QPointer>

#include "app/DailyCheckSteps.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Error.h"

namespace vantora {

namespace {

std::shared_ptr<TrackedApp> findApp(const DailyChecks::AppList& apps, const QString& appId) {
    for (const auto& app : apps()) {
        if (app->appId() == appId) {
            return app;
        }
    }
    return nullptr;
}

} // namespace

DailyChecks::DailyChecks(DailyCheckSteps& steps, AppList apps, QObject* parent)
    : QObject(parent)
    , m_steps(steps)
    , m_apps(std::move(apps)) {}

DailyChecks::~DailyChecks() {
    m_token.cancel();
}

void DailyChecks::setSignedIn(bool signedIn) {
    if (signedIn == m_signedIn) {
        return;
    }
    m_signedIn = signedIn;
    restart();
}

void DailyChecks::stop() {
    m_signedIn = false;
    m_token.cancel();
}

void DailyChecks::restart() {
    // The cancel comes first because the member is overwritten next, and the earlier schedule
    // could then no longer be told to end. A token already cancelled would stop the new loop
    // before its first chain, hence the fresh one.
    m_token.cancel();
    m_token = CancellationToken();
    if (m_signedIn) {
        fireAndForget(schedule(this, m_token));
    }
}

std::shared_ptr<AnalysisRun> DailyChecks::latestRun(const TrackedApp& app,
                                                    const QString& storefront) {
    for (const auto& run : app.runsNewestFirst()) {
        if (run->storefront().compare(storefront, Qt::CaseInsensitive) == 0) {
            return run;
        }
    }
    return nullptr;
}

QCoro::Task<void> DailyChecks::schedule(DailyChecks* self, CancellationToken token) {
    // The object may go with its window while a chain or a sleep is under way.
    QPointer<DailyChecks> alive(self);
    // Taken out of the object before the first wait, so the loop never reads self once it may have
    // been deleted.
    DailyCheckSteps* steps = &self->m_steps;
    const AppList apps = self->m_apps;
    while (!token.isCancelled()) {
        auto chain = runChecks(steps, apps, token);
        co_await std::move(chain);
        if (alive.isNull() || token.isCancelled()) {
            co_return;
        }
        emit alive->chainFinished();
        try {
            auto wait = sleepFor(intervalSeconds, token);
            co_await std::move(wait);
        } catch (const CancelledError&) {
            // A cancelled sleep only ends the schedule, which the loop's test does next.
        }
    }
}

QCoro::Task<void> DailyChecks::runChecks(DailyCheckSteps* steps, AppList apps,
                                         CancellationToken token) {
    auto sync = steps->syncTrackedApps();
    co_await std::move(sync);
    if (token.isCancelled()) {
        co_return;
    }
    // Only the ids are kept for the whole chain; each app is looked up again at its turn, so one
    // deleted meanwhile is passed over.
    QStringList appIds;
    for (const auto& app : apps()) {
        appIds.append(app->appId());
    }
    for (const QString& appId : appIds) {
        const auto first = findApp(apps, appId);
        if (!first) {
            continue;
        }
        for (const QString& storefront : first->analyzedStorefronts()) {
            auto ranks = steps->checkRanks(appId, storefront);
            co_await std::move(ranks);
            if (token.isCancelled()) {
                co_return;
            }
            auto rankings = steps->updateRankings(appId, storefront);
            co_await std::move(rankings);
            if (token.isCancelled()) {
                co_return;
            }
            // Fetched again: the app may have been deleted while the ranks were checked.
            const auto app = findApp(apps, appId);
            if (!app) {
                // Leaves just this app's storefronts; the next id still gets its turn.
                break;
            }
            const auto run = latestRun(*app, storefront);
            if (!run) {
                // The ranks and rankings above are done even without a run. With storefronts us
                // and de and a run only in de, us gets two steps and de three.
                continue;
            }
            auto competitors = steps->checkCompetitors(appId, storefront, run);
            co_await std::move(competitors);
            if (token.isCancelled()) {
                co_return;
            }
        }
    }
    auto watched = steps->checkWatchedApps();
    co_await std::move(watched);
}

} // namespace vantora
