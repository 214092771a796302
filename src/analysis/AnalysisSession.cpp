#include "analysis/AnalysisSession.h"

#include <QThreadPool>

#include "account/AccountSession.h"
#include "account/JudgeService.h"
#include "analysis/RunJudging.h"
#include "appstore/AppInfoStore.h"
#include "appstore/CompetitorStore.h"
#include "appstore/SearchTopStore.h"
#include "model/DiskCache.h"
#include "model/RateLimiter.h"
#include "model/TrackedApp.h"
#include "platform/ScopeExit.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Graphemes.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerPool.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "scoring/PopularityStore.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"
#include "tracking/WatchStore.h"

namespace vantora {

namespace {

// The shared client's pace: the stores together stay well under the store's own limits.
constexpr int lookupRpm = 15;

} // namespace

AnalysisSession::AnalysisSession(ModelContainer& container, std::shared_ptr<AccountSession> account,
                                 Services services, QObject* parent)
    : Observable(parent)
    , m_startedAt(Clock::current().now())
    , m_container(container)
    , m_account(std::move(account))
    , m_services(std::move(services))
    , m_cache(std::make_shared<DiskCache>(m_services.cacheRoot))
    , m_lookupClient(std::make_shared<AppStoreClient>(
          m_cache, std::make_shared<RateLimiter>(lookupRpm, std::nullopt), m_services.endpoints))
    , m_appInfo(std::make_unique<AppInfoStore>(m_lookupClient.get()))
    , m_ranks(std::make_unique<RankTracker>(m_lookupClient, m_services.ranksRoot))
    , m_searchTops(std::make_unique<SearchTopStore>(m_lookupClient.get(), m_cache))
    , m_popularity(std::make_unique<PopularityStore>(m_lookupClient.get(), m_cache))
    , m_competitors(std::make_unique<CompetitorStore>(m_lookupClient.get()))
    , m_market(std::make_unique<CompetitorTracker>(m_lookupClient, m_services.competitorsRoot))
    , m_watch(std::make_unique<WatchStore>(m_lookupClient, m_market.get(), m_services.watchFile)) {
    // The stores ask the session weakly, so none of them keeps it alive or calls into a
    // session being torn down.
    QPointer<AnalysisSession> self(this);
    m_ranks->setIsBusy([self] { return self && self->isRunning(); });
    m_searchTops->setIsBusy([self] { return self && self->isRunning(); });
    QPointer<SearchTopStore> tops(m_searchTops.get());
    m_ranks->setOnSummary([tops](QString storefront, QString search, SearchTop top) {
        if (tops) {
            tops->fillTopResults(top, storefront, search);
        }
    });
    m_searchTops->setJudgeAuth([self]() -> std::optional<JudgeAuth> {
        if (!self) {
            return std::nullopt;
        }
        return self->account().judgeAuth();
    });
    // Told in the middle of the failing request; the look-ups are stopped on a later turn.
    m_lookupClient->setOnUnreachable([self](const QString& origin) {
        postToMain([self, origin] {
            if (self) {
                self->giveUpScoreLookups(origin);
            }
        });
    });
    // A search's first summary cuts descriptions by their graphemes, and the first cut loads the
    // text-boundary rules: loaded here on a worker, a fill answered on the window's thread before
    // any rank result no longer pays for them there.
    workerPool()->start([] { Graphemes::count(u"e\u0301"); });
}

AnalysisSession::~AnalysisSession() {
    // Nothing resumes into a session or store that is gone: their work ends first, while they
    // are whole. The stores' cache files must be whole before the stores go.
    endRequests();
    m_popularity->waitForDisk();
    m_searchTops->waitForDisk();
}

void AnalysisSession::endRequests() {
    m_taskToken.cancel();
    // Each look-up removes its tokens as it ends: take them all before the first cancel.
    const QList<ScoreLookupTokens> lookups = m_scoreLookupTokens.values();
    for (const ScoreLookupTokens& lookup : lookups) {
        lookup.store.cancel();
        lookup.hints.cancel();
    }
    m_lookupClient->endRequests();
}

void AnalysisSession::setCounts(std::optional<int> done, std::optional<int> total) {
    BatchGuard batch(*this);
    setIfChanged(m_done, done);
    setIfChanged(m_total, total);
}

void AnalysisSession::setQueued(QList<QueueEntry> queued) {
    // The queue tells its watchers of every write, even an unchanged one.
    m_queued = std::move(queued);
    notifyChanged();
}

void AnalysisSession::setLastFailure(std::optional<Failure> failure) {
    m_lastFailure = std::move(failure);
    notifyChanged();
}

AppSettings AnalysisSession::currentSettings() const {
    if (m_services.settings) {
        return m_services.settings();
    }
    return AppSettings::load(UserDefaults::standard());
}

std::shared_ptr<TrackedApp> AnalysisSession::fetchApp(const QString& appId) const {
    FetchDescriptor<TrackedApp> descriptor;
    descriptor.filter = [appId](const TrackedApp& app) {
        return app.appId() == appId;
    };
    const auto apps = m_container.mainContext().fetch(descriptor);
    return apps.isEmpty() ? nullptr : apps.first();
}

void AnalysisSession::saveContext(const QString& failurePrefix) {
    try {
        m_container.mainContext().save();
    } catch (const std::exception& error) {
        setKeywordError(failurePrefix + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

void AnalysisSession::startFollowUp(QCoro::Task<void> job) {
    ++m_followUps;
    fireAndForget(runFollowUp(QPointer<AnalysisSession>(this), std::move(job)));
}

QCoro::Task<void> AnalysisSession::runFollowUp(QPointer<AnalysisSession> session,
                                               QCoro::Task<void> job) {
    const ScopeExit counted([session] {
        if (session) {
            --session->m_followUps;
        }
    });
    co_await std::move(job);
}

std::shared_ptr<JudgeService> AnalysisSession::makeJudge(const JudgeAuth& auth,
                                                         const QString& model, int concurrency) {
    return std::make_shared<JudgeService>(auth, model, std::max(concurrency, 1));
}

QCoro::Task<QHash<QString, double>>
AnalysisSession::judgeCompetitorKinds(Listing listing, QList<CompetitorApp> apps, QString model) {
    const std::optional<JudgeAuth> auth = m_account->judgeAuth();
    if (!auth) {
        co_return QHash<QString, double>();
    }
    auto judge = makeJudge(*auth, model, 4);
    auto judging = judgeSameKind(std::move(listing), std::move(apps), judge, 4);
    QHash<QString, double> kinds = co_await std::move(judging);
    co_return kinds;
}

} // namespace vantora
