#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "platform/Observable.h"
#include "tracking/AppFileFolder.h"
#include "tracking/CompetitorSnapshot.h"

namespace vantora {

class AppStoreClient;

// Keeps, per tracked app, a day-by-day history of the public ratings, genre and chart
// positions of the app and its competitors in each storefront, in one file per tracked app.
// Lives on the main thread; changed() fires once per real change of its state.
class CompetitorTracker : public Observable {
    Q_OBJECT

public:
    // The folder defaults to "competitors" in the program's Application Support folder.
    // Reads nothing and creates nothing yet.
    explicit CompetitorTracker(std::shared_ptr<AppStoreClient> client,
                               std::optional<QString> root = std::nullopt,
                               QObject* parent = nullptr);
    ~CompetitorTracker() override;

    // The snapshots of every loaded tracked app (by its id), in the order they were taken.
    const QHash<QString, QList<CompetitorSnapshot>>& snapshots() const { return m_snapshots; }
    void setSnapshots(const QHash<QString, QList<CompetitorSnapshot>>& snapshots);
    // Run keys (tracked app id, "|", storefront in lower case) of the checks under way.
    const QSet<QString>& running() const { return m_running; }
    void setRunning(const QSet<QString>& running);

    const QString& root() const { return m_files.root(); }

    // Snapshots the given apps once a day in the storefront; force takes today's again.
    // Never fails: apps the store does not return get no snapshot and stay due.
    QCoro::Task<void> checkDaily(QString appId, QString storefront, QStringList ids,
                                 bool force = false);

    // Reads the tracked app's file once per run; a missing or unreadable file gives none.
    void load(const QString& key);
    // Writes the tracked app's snapshots, when it is loaded.
    void save(const QString& key);

    // One app's snapshots in a storefront, oldest day first. Memory only.
    QList<CompetitorSnapshot> history(const QString& key, const QString& storefront,
                                      const QString& appId) const;
    // The snapshot to compare the newest one with: the newest of those dated on or before the
    // day that lies days × 24 hours before the newest one's day. Memory only.
    std::optional<CompetitorSnapshot> comparisonSnapshot(const QString& key,
                                                         const QString& storefront,
                                                         const QString& appId, int days) const;

    // The file of a tracked app; empty for an id that may not name a file.
    QString filePath(const QString& key) const { return m_files.filePath(key); }


private:
    std::shared_ptr<AppStoreClient> m_client;
    AppFileFolder m_files;
    QHash<QString, QList<CompetitorSnapshot>> m_snapshots;
    QSet<QString> m_running;
};

} // namespace vantora
