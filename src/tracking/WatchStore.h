#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QFuture>

#include <qcorotask.h>

#include "platform/Observable.h"
#include "tracking/WatchSnapshot.h"
#include "tracking/WatchedApp.h"

namespace vantora {

class AppStoreClient;
class CompetitorTracker;
class OwnFileWriter;
struct ITunesAppDetail;

// The watch list and the daily snapshots of every watched app, kept in one file
// ("watch.json" in the program's Application Support folder) and read on first use. Lives on
// the main thread; changed() fires once per real change of its state, and appChanged() after
// it names each watched app the change touched. Watched-app keys are the apps' ids: App Store
// id, "|", storefront in lower case.
class WatchStore : public Observable {
    Q_OBJECT

public:
    // market, when given, is the competitor tracker whose earlier snapshots a competitor
    // brings along when it is added. Reads nothing yet.
    explicit WatchStore(std::shared_ptr<AppStoreClient> client, CompetitorTracker* market = nullptr,
                        std::optional<QString> path = std::nullopt, QObject* parent = nullptr);
    ~WatchStore() override;

    // The watched apps in the order they were added.
    const QList<WatchedApp>& apps() const { return m_apps; }
    void setApps(const QList<WatchedApp>& apps);
    // Each watched app's snapshots by key, oldest first.
    const QHash<QString, QList<WatchSnapshot>>& snapshots() const { return m_snapshots; }
    void setSnapshots(const QHash<QString, QList<WatchSnapshot>>& snapshots);
    // Keys of the apps a check is working on.
    const QSet<QString>& running() const { return m_running; }
    void setRunning(const QSet<QString>& running);
    // The message of the last failed check by key; never written to the file.
    const QHash<QString, QString>& errors() const { return m_errors; }
    void setErrors(const QHash<QString, QString>& errors);
    // Whether the file was read in this run (also when reading it failed).
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded);

    const QString& path() const { return m_path; }

    // Reads the file once per run; a missing or unreadable file leaves the lists empty.
    void loadIfNeeded();
    // Writes the apps and snapshots as they are now, encoded and written on the store's own
    // writer thread in the order saves are asked, so the last one asked is what the file holds;
    // the future gives the system's reason when that write failed. A failure is also noted in
    // OwnFileSaves, which tells the window; everything stays in memory and is written whole by
    // the next save or retry. The store's end waits for the writes still queued.
    QFuture<std::optional<QString>> save();
    // Why the last save that finished failed, as the system says it; none once a save lands.
    std::optional<QString> saveError() const;
    // Blocks until every save asked so far has finished.
    void waitForSaves();
    // Puts the snapshot into the key's history in date order, replacing one of the same day.
    void record(const WatchSnapshot& snapshot, const QString& key);
    // Takes the apps' keys out of running.
    void clearRunning(const QList<WatchedApp>& apps);
    // The apps by storefront exactly as stored, each group in list order.
    static QMap<QString, QList<WatchedApp>> groupByStorefront(const QList<WatchedApp>& apps);

    bool isWatching(const QString& appId, const QString& storefront);
    std::optional<WatchedApp> watchedApp(const QString& key);
    // Puts the app on the list or refreshes its entry, brings a new competitor's earlier
    // snapshots along, saves, checks the app and returns its record.
    QCoro::Task<WatchedApp> add(QString appId, QString storefront, QString name,
                                std::optional<QString> seller, std::optional<QString> artworkURL,
                                std::optional<QString> storeURL, std::optional<QString> ownAppId);
    // Snapshots, once a day unless forced, the listed apps (all when keys is absent) that no
    // other check is working on, then saves.
    QCoro::Task<void> check(std::optional<QStringList> keys, bool force);
    // The key's snapshots, oldest day first. Memory only.
    QList<WatchSnapshot> history(const QString& key) const;
    // Takes the app, its snapshots and its message off the list, and saves.
    void remove(const QString& key);

signals:
    // The app of that key changed (its entry, history, check or message), told after changed(),
    // so a view of one app redraws for its own app's results only.
    void appChanged(const QString& key);

private:
    // Tells changed() once and appChanged() for each of the keys.
    void tellApps(const QSet<QString>& keys);
    // Puts the snapshot into the key's history in date order without telling anyone.
    void placeSnapshot(const WatchSnapshot& snapshot, const QString& key);
    QList<WatchedApp> dueApps(const std::optional<QStringList>& keys, bool force,
                              const QString& today) const;
    QCoro::Task<void> checkStorefront(QString storefront, QList<WatchedApp> apps, QString today);
    // Records one looked-up app's day and refreshes its entry from the store's record.
    void recordDetail(const WatchedApp& app, const ITunesAppDetail& detail, WatchSnapshot snapshot);
    // Refreshes the entry of the same key (name, and seller and artwork when given), or appends
    // the new one with the competitor tracker's earlier snapshots of it; returns the entry.
    WatchedApp putOnList(const WatchedApp& entry);
    void importCompetitorSnapshots(const WatchedApp& app);
    qsizetype indexOf(const QString& key) const;

    std::shared_ptr<AppStoreClient> m_client;
    QPointer<CompetitorTracker> m_market;
    QString m_path;
    QList<WatchedApp> m_apps;
    QHash<QString, QList<WatchSnapshot>> m_snapshots;
    QSet<QString> m_running;
    QHash<QString, QString> m_errors;
    bool m_loaded = false;
    // Set when an unreadable file could not be moved aside: it is then never overwritten.
    bool m_keepFile = false;
    std::unique_ptr<OwnFileWriter> m_writer;
};

} // namespace vantora
