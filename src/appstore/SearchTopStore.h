#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "account/JudgeAuth.h"
#include "appstore/AimAnswer.h"
#include "appstore/SearchTop.h"
#include "scoring/Difficulty.h"

namespace vantora {

class AppStoreClient;
class DiskCache;

// The top App Store results of each search in each storefront as last read, the classifier's
// verdicts on whether those apps are built for the search, and the progress of the fills under
// way. Lives on the main thread for the life of the process; changed() follows every change of
// its tables. Searches are keyed by the lower-cased storefront, "|" and the search lower-cased
// and trimmed of horizontal spaces; apps by the lower-cased storefront, "|" and the id as given.
class SearchTopStore : public QObject {
    Q_OBJECT

public:
    // (done, total) of a running fill.
    using Progress = std::pair<int, int>;
    using AimTable = QHash<QString, AimAnswer>;
    using BusyCheck = std::function<bool()>;
    using JudgeAuthSource = std::function<std::optional<JudgeAuth>()>;

    // The client must outlive the store; the cache is shared with it.
    SearchTopStore(AppStoreClient* client, std::shared_ptr<DiskCache> cache,
                   QObject* parent = nullptr);
    ~SearchTopStore() override;

    static QString searchKey(const QString& storefront, const QString& search);
    static QString appKey(const QString& appId, const QString& storefront);

    const QHash<QString, SearchTop>& tops() const { return m_tops; }
    const QHash<QString, AimTable>& aims() const { return m_aims; }
    // Searches queued for judging or being judged.
    const QSet<QString>& asking() const { return m_asking; }
    // Rating counts of the user's own apps by app key.
    const QHash<QString, qint64>& ownRatings() const { return m_ownRatings; }
    // Keyed by the lower-cased storefront code; an entry exists only while its fill runs.
    const QHash<QString, Progress>& filling() const { return m_filling; }
    // Search keys whose cache files were already read in this run of the program.
    const QSet<QString>& read() const { return m_read; }
    // Set once the classifier refused this account; never cleared.
    bool judgeRefused() const { return m_judgeRefused; }

    // Each replaces the whole value, telling observers only when it differs.
    void setTops(const QHash<QString, SearchTop>& tops);
    void setAims(const QHash<QString, AimTable>& aims);
    void setAsking(const QSet<QString>& asking);
    void setOwnRatings(const QHash<QString, qint64>& ownRatings);
    void setFilling(const QHash<QString, Progress>& filling);
    void setRead(const QSet<QString>& read);
    void setJudgeRefused(bool refused);
    // Asked before each store search and each judging; while it answers true, fills stop
    // fetching and judging is skipped. Answers false until replaced.
    void setIsBusy(BusyCheck isBusy);
    // The classifier access of the signed-in account; none means no judging. None until replaced.
    void setJudgeAuth(JudgeAuthSource judgeAuth);

    std::optional<SearchTop> top(const QString& storefront, const QString& search) const;
    // The search's difficulty from its top results and judged fits; none without top results
    // or while its judging is queued or running.
    std::optional<Difficulty::Score> difficulty(const QString& storefront,
                                                const QString& search) const;
    std::optional<qint64> ownRatingCount(const QString& appId, const QString& storefront) const;
    // Looks the app up once its rating count is unknown; an app the lookup does not return is
    // left unknown, to be looked up again by the next call.
    QCoro::Task<void> ensureLookup(QString appId, QString storefront);

signals:
    void changed();

private:
    AppStoreClient* m_client;
    std::shared_ptr<DiskCache> m_cache;
    QHash<QString, SearchTop> m_tops;
    QHash<QString, AimTable> m_aims;
    QSet<QString> m_asking;
    QHash<QString, qint64> m_ownRatings;
    QHash<QString, Progress> m_filling;
    QSet<QString> m_read;
    bool m_judgeRefused = false;
    BusyCheck m_isBusy;
    JudgeAuthSource m_judgeAuth;
};

} // namespace vantora
