#include "tracking/WatchStore.h"

#include <algorithm>

#include <QJsonArray>

#include "appstore/AppStoreClient.h"
#include "platform/AppPaths.h"
#include "platform/OwnFileSaves.h"
#include "platform/JsonDecode.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/StoreFile.h"

namespace vantora {

namespace {

struct WatchFile {
    QList<WatchedApp> apps;
    QHash<QString, QList<WatchSnapshot>> snapshots;
};

WatchFile decodeWatchFile(const QByteArray& data) {
    const QJsonObject object = parseJsonObject(data);
    WatchFile file;
    for (const QJsonValue& app : requireArray(object, QStringLiteral("apps"))) {
        file.apps.append(WatchedApp::fromJson(decodeObject(app, QStringLiteral("apps"))));
    }
    const QJsonObject snapshots = requireObject(object, QStringLiteral("snapshots"));
    for (auto it = snapshots.begin(); it != snapshots.end(); ++it) {
        QList<WatchSnapshot> history;
        for (const QJsonValue& snapshot : decodeArray(it.value(), it.key())) {
            history.append(WatchSnapshot::fromJson(decodeObject(snapshot, it.key())));
        }
        file.snapshots.insert(it.key(), history);
    }
    return file;
}

QByteArray encodeWatchFile(const QList<WatchedApp>& apps,
                           const QHash<QString, QList<WatchSnapshot>>& snapshots) {
    QJsonArray appArray;
    for (const WatchedApp& app : apps) {
        appArray.append(app.toJson());
    }
    QJsonObject snapshotObject;
    for (auto it = snapshots.begin(); it != snapshots.end(); ++it) {
        QJsonArray history;
        for (const WatchSnapshot& snapshot : it.value()) {
            history.append(snapshot.toJson());
        }
        snapshotObject.insert(it.key(), history);
    }
    return encodeStoreFile(QJsonObject{{QStringLiteral("apps"), appArray},
                                       {QStringLiteral("snapshots"), snapshotObject}});
}

} // namespace

WatchStore::WatchStore(std::shared_ptr<AppStoreClient> client, CompetitorTracker* market,
                       std::optional<QString> path, QObject* parent)
    : Observable(parent)
    , m_client(std::move(client))
    , m_market(market)
    , m_path(path ? *path : AppPaths::inApplicationSupport(QStringLiteral("watch.json"))) {
    connect(&OwnFileSaves::shared(), &OwnFileSaves::retryRequested, this, [this] {
        if (m_saveError) {
            save();
        }
    });
}

WatchStore::~WatchStore() = default;

void WatchStore::setApps(const QList<WatchedApp>& apps) {
    if (m_apps != apps) {
        m_apps = apps;
        notifyChanged();
    }
}

void WatchStore::setSnapshots(const QHash<QString, QList<WatchSnapshot>>& snapshots) {
    if (m_snapshots != snapshots) {
        m_snapshots = snapshots;
        notifyChanged();
    }
}

void WatchStore::setRunning(const QSet<QString>& running) {
    if (m_running != running) {
        m_running = running;
        notifyChanged();
    }
}

void WatchStore::setErrors(const QHash<QString, QString>& errors) {
    if (m_errors != errors) {
        m_errors = errors;
        notifyChanged();
    }
}

void WatchStore::setLoaded(bool loaded) {
    if (m_loaded != loaded) {
        m_loaded = loaded;
        notifyChanged();
    }
}

void WatchStore::loadIfNeeded() {
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    notifyChanged();
    std::optional<WatchFile> file;
    m_keepFile =
        !readStoreFile(m_path, [&file](const QByteArray& data) { file = decodeWatchFile(data); });
    if (file) {
        setApps(file->apps);
        setSnapshots(file->snapshots);
    }
}

void WatchStore::save() {
    if (!m_keepFile) {
        m_saveError = OwnFileSaves::write(m_path, encodeWatchFile(m_apps, m_snapshots));
    }
}

void WatchStore::record(const WatchSnapshot& snapshot, const QString& key) {
    QList<WatchSnapshot>& history = m_snapshots[key];
    history.removeIf([&](const WatchSnapshot& old) { return old.date == snapshot.date; });
    history.append(snapshot);
    std::stable_sort(
        history.begin(), history.end(),
        [](const WatchSnapshot& a, const WatchSnapshot& b) { return a.date < b.date; });
    notifyChanged();
}

void WatchStore::clearRunning(const QList<WatchedApp>& apps) {
    for (const WatchedApp& app : apps) {
        m_running.remove(app.id());
    }
    notifyChanged();
}

QMap<QString, QList<WatchedApp>> WatchStore::groupByStorefront(const QList<WatchedApp>& apps) {
    QMap<QString, QList<WatchedApp>> groups;
    for (const WatchedApp& app : apps) {
        groups[app.storefront].append(app);
    }
    return groups;
}

} // namespace vantora
