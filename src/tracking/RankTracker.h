#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "appstore/SearchTop.h"
#include "platform/CancellationToken.h"
#include "platform/KeyJournal.h"
#include "platform/Observable.h"
#include "tracking/AppFileFolder.h"
#include "tracking/RankPointIndex.h"
#include "tracking/RankPoint.h"

namespace vantora {

class AppStoreClient;

// Records once a day where each tracked app stands in the store's search results for the
// searches it follows, one storefront at a time, and keeps the points in one file per app.
// Lives on the main thread; changed() fires once per real change of its state.
class RankTracker : public Observable {
    Q_OBJECT

public:
    // Searches finished and searches due of a running check.
    struct Progress {
        int done = 0;
        int total = 0;

        bool operator==(const Progress& other) const = default;
    };

    // Tops keyed by storefront in lower case, "|", search in lower case.
    using TopsByKey = QHash<QString, QStringList>;

    // The folder defaults to "ranks" in the program's Application Support folder. Reads
    // nothing and creates nothing yet.
    explicit RankTracker(std::shared_ptr<AppStoreClient> client,
                         std::optional<QString> root = std::nullopt, QObject* parent = nullptr);
    ~RankTracker() override;

    // Each loaded app's points in the order they were recorded.
    const QHash<QString, QList<RankPoint>>& points() const { return m_points; }
    // Counts the changes of points(): while it stays the same, every app's points are as they
    // were, so a reader may keep what it gathered from them.
    quint64 pointsVersion() const { return m_pointsVersion; }
    // The histories that changed with points(), each by historyKey(), so that a page of
    // thousands of searches looks again only at those.
    const KeyJournal& changes() const { return m_changes; }
    static QString historyKey(const QString& appId, const QString& storefront,
                              const QString& search);
    void setPoints(const QHash<QString, QList<RankPoint>>& points);
    // Each loaded app's ids of the first results of the last check of each search.
    const QHash<QString, TopsByKey>& tops() const { return m_tops; }
    void setTops(const QHash<QString, TopsByKey>& tops);
    // Running checks by check key (app id, "|", storefront in lower case).
    const QHash<QString, Progress>& checking() const { return m_checking; }
    void setChecking(const QHash<QString, Progress>& checking);
    // The message of the last failed check, by check key.
    const QHash<QString, QString>& errors() const { return m_errors; }
    void setErrors(const QHash<QString, QString>& errors);

    // Asked before every search; true ends the check, so that a keyword analysis goes first.
    void setIsBusy(std::function<bool()> isBusy);
    // Told the top results of every search a check made: storefront, search, summary.
    void setOnSummary(std::function<void(QString, QString, SearchTop)> onSummary);

    const QString& root() const { return m_files.root(); }

    // Reads the app's file once per run; a missing or unreadable file gives no points.
    void load(const QString& appId);
    // The same, with the file read and decoded on the worker pool, so that a long history
    // does not hold the user-interface thread; done once the app's points are in memory (also
    // when a load at once got there first).
    QCoro::Task<void> loadAway(QString appId);
    // Whether the app's points are in memory.
    bool isLoaded(const QString& appId) const { return m_points.contains(appId); }
    // Writes the app's points and tops, when the app is loaded.
    void save(const QString& appId);

    // Searches, once per day and storefront, those of the given searches that have no point
    // dated today, then saves. Returns at once when nothing is due or a check of the same app
    // and storefront is running.
    QCoro::Task<void> check(QString appId, QString storefront, QStringList searches,
                            CancellationToken token = {});
    // The searches a check makes, in lower case, once each, in code-point order: those not in
    // `searched` (the lower-cased searches already checked today).
    static QStringList dueSearches(const QStringList& searches, const QSet<QString>& searched);

    // How many distinct searches (in lower case) have no point dated today. Memory only.
    int uncheckedToday(const QString& appId, const QString& storefront,
                       const QStringList& searches) const;
    // Those searches, in lower case, with no point dated `day`. Memory only.
    QSet<QString> uncheckedSearchesToday(const QString& appId, const QString& storefront,
                                         const QStringList& searches, const QString& day) const;
    // Whether the search has a point dated `day`. Memory only.
    bool hasPointOn(const QString& appId, const QString& storefront, const QString& search,
                    const QString& day) const;
    // The app's points of one storefront and search, oldest day first. Memory only.
    QList<RankPoint> history(const QString& appId, const QString& storefront,
                             const QString& search) const;
    // Every search's history of the app in one storefront, keyed by the lower-cased search, as
    // history() gives each; kept as points are recorded, so reading it costs no pass over them.
    // Memory only; valid until the next change of the tracker.
    const RankPointIndex::BySearch& historiesOf(const QString& appId,
                                                const QString& storefront) const;
    // Every search's history of one storefront in a single pass over the points, keyed by the
    // lower-cased search; for a look-up of thousands of searches at once. Any thread.
    static QHash<QString, QList<RankPoint>> histories(const QList<RankPoint>& points,
                                                      const QString& storefront);
    // The newest day with a point in that storefront. Memory only.
    std::optional<QString> lastCheckedDay(const QString& appId, const QString& storefront) const;
    // Whether the last check of that search left a tops list, even an empty one. Memory only.
    bool hasTops(const QString& appId, const QString& storefront, const QString& search) const;

    // The file that holds an app's points; empty for an id that may not name a file.
    QString filePath(const QString& appId) const { return m_files.filePath(appId); }


private:
    QSet<QString> checkedToday(const QString& appId, const QString& storefront,
                               const QString& today) const;
    // Records one search's outcome: its tops, its summary and its point of the day.
    void recordSearch(const QString& appId, const QString& storefront, const QString& search,
                      const QString& today, const QList<ITunesApp>& results,
                      const SearchTop& summary);
    // Frees the check's key, saving the app's points first when asked.
    void endCheck(const QString& appId, const QString& checkKey, bool saving);

    std::shared_ptr<AppStoreClient> m_client;
    AppFileFolder m_files;
    QHash<QString, QList<RankPoint>> m_points;
    // Each loaded app's points by storefront and search, kept with m_points.
    QHash<QString, RankPointIndex> m_indexes;
    quint64 m_pointsVersion = 0;
    KeyJournal m_changes;
    QHash<QString, TopsByKey> m_tops;
    QHash<QString, Progress> m_checking;
    // Check keys whose searches are being listed on a worker, before their check shows.
    QSet<QString> m_listing;
    QHash<QString, QString> m_errors;
    std::function<bool()> m_isBusy;
    std::function<void(QString, QString, SearchTop)> m_onSummary;
};

} // namespace vantora
