#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <qcorotask.h>

#include "account/JudgeAuth.h"
#include "appstore/AimAnswer.h"
#include "appstore/SearchFill.h"
#include "appstore/SearchTop.h"
#include "platform/KeyJournal.h"
#include "platform/CancellationToken.h"
#include "platform/Observable.h"

namespace vantora {

class AppStoreClient;
class AsyncSemaphore;
class DiskCache;
class JudgeService;

// The top App Store results of each search in each storefront as last read, the classifier's
// verdicts on whether those apps are built for the search, and the progress of the fills under
// way. Lives on the main thread for the life of the process; changed() follows every change of
// its tables. Searches are keyed by the lower-cased storefront, "|" and the search lower-cased
// and trimmed of horizontal spaces; apps by the lower-cased storefront, "|" and the id as given.
class SearchTopStore : public Observable {
    Q_OBJECT

public:
    // (done, total) of a running fill.
    using Progress = SearchFill::Progress;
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
    // Counts the changes of tops(); while it stays the same, an entry found in tops() stays
    // where it was found, so a reader may keep its address instead of finding it again.
    quint64 topsVersion() const { return m_topsVersion; }
    const QHash<QString, AimTable>& aims() const { return m_aims; }
    // The keys whose top list, judged fits or place among those asked about changed, so that a
    // page of thousands of searches looks again only at those.
    const KeyJournal& changes() const { return m_changes; }
    // Searches queued for judging or being judged.
    const QSet<QString>& asking() const { return m_asking; }
    // Rating counts of the user's own apps by app key.
    const QHash<QString, qint64>& ownRatings() const { return m_ownRatings; }
    // Keyed by the lower-cased storefront code; an entry exists only while its fill runs.
    const QHash<QString, Progress>& filling() const { return m_fill.filling(); }
    // Keys of the searches a running fill has still to read from the store; a search leaves as
    // soon as it is read, or when the reading ends early (a failure, a stop).
    const QSet<QString>& reading() const { return m_fill.underWay(); }
    // Search keys whose cache files were already read in this run of the program.
    const QSet<QString>& read() const { return m_read; }
    // True from the start of a fill or a restore to its end, including the cache reading and
    // the wait for another fill, before filling() has an entry.
    bool busy() const { return m_fill.running() > 0 || m_restores > 0; }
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
    std::optional<qint64> ownRatingCount(const QString& appId, const QString& storefront) const;
    // The longest a caller waits for the app's own lookup by default.
    static constexpr double ownLookupWaitSeconds = 30;

    // Looks the app up once its rating count is unknown; an app the lookup does not return is
    // left unknown, to be looked up again by the next call. A lookup of the app already under
    // way is joined, not repeated, and none is started while the App Store is found unreachable
    // (AppStoreClient::isUnreachable). Waits at most `seconds` on the Clock; the lookup goes on
    // past that and keeps what it finds.
    QCoro::Task<void> ensureLookup(QString appId, QString storefront,
                                   double seconds = ownLookupWaitSeconds);
    // App keys whose own lookup is under way.
    const QSet<QString>& ownLookups() const { return m_ownLookups; }

    // Keeps the top under the search's key, replacing any, and writes it to the "searchtop"
    // cache without waiting for the write.
    void fillTopResults(const SearchTop& top, const QString& storefront, const QString& search);
    // Reads the cache files of each search not yet read in this run, all in one trip to the
    // disk.
    QCoro::Task<void> restore(QString storefront, QStringList searches);
    // Makes sure each search has top results no older than three days and, when judging is
    // asked for and the account may ask the classifier, a store-fit verdict no older than 60
    // days for each of its first ten apps. Restores the cache first, waits while another fill
    // of the storefront runs, then reads the store one search at a time while the searches to
    // judge are judged alongside, publishing the progress in filling(). Never throws; a failed
    // store search quietly ends the reading, and the older tops stay.
    QCoro::Task<void> startJudgedFill(QString storefront, QStringList searches, bool judge,
                                      CancellationToken token = {});

    // Blocks until every cache read and write started so far has run.
    void waitForDisk();


private:
    // Reads the "searchtop" and "aim" files of each key met the first time in this run; what
    // memory already holds wins over the files.
    QCoro::Task<void> restoreKeys(QStringList keys);
    // The lookup behind ensureLookup; ends with the key out of ownLookups().
    static QCoro::Task<void> lookUpOwn(QPointer<SearchTopStore> store, AppStoreClient* client,
                                       QString appId, QString storefront, QString key);
    // Writes the key's whole verdict table to the "aim" cache without waiting.
    void saveAims(const QString& key);
    void writeCacheFile(QByteArray bytes, const QString& bucket, const QString& key);
    // Judges one queued search once a judging slot is free, when the store is still there.
    QCoro::Task<void> judgeWhenFree(QString search, QString storefront, JudgeService* service,
                                    AsyncSemaphore* freeSlots, CancellationToken token);
    // Asks the classifier whether the search's first ten apps without a recent verdict are
    // built for it, and keeps the answers while the store is there. Never throws; ends with the
    // search out of asking() and one progress step.
    QCoro::Task<void> judgeTop(QString search, QString storefront, JudgeService* service,
                               CancellationToken token);

    AppStoreClient* m_client;
    std::shared_ptr<DiskCache> m_cache;
    QHash<QString, SearchTop> m_tops;
    QHash<QString, AimTable> m_aims;
    QSet<QString> m_asking;
    QHash<QString, qint64> m_ownRatings;
    QSet<QString> m_ownLookups;
    QSet<QString> m_read;
    SearchFill m_fill;
    int m_restores = 0;
    bool m_judgeRefused = false;
    quint64 m_topsVersion = 1;
    KeyJournal m_changes;
    BusyCheck m_isBusy;
    JudgeAuthSource m_judgeAuth;
    // One thread, so that file work runs in the order it was asked for.
    QThreadPool m_disk;
};

} // namespace vantora
