/*
 * Keeps the watch list, snapshots, running checks and messages in memory, and moves the first two
 * to and from one JSON file. Each setter compares first, works out the touched keys against the
 * old state, assigns, and only then tells listeners, so they read the new state. Loading goes
 * through the same setters, so a file without entries tells nothing beyond the loaded flag. Saving
 * hands copies to the writer, unless loading found that the file must be kept as it is.
 */
#include "tracking/WatchStore.h"

#include <algorithm>

#include <QJsonArray>

#include "appstore/AppStoreClient.h"
#include "platform/AppPaths.h"
#include "platform/JsonDecode.h"
#include "platform/OwnFileSaves.h"
#include "platform/OwnFileWriter.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/StoreFile.h"

namespace vantora {

namespace {

// The file's content decoded in full before any of it reaches the store, so a file that fails
// halfway changes nothing in memory.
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

// Runs on the writer's thread, so it works on its arguments alone and reads no member of the
// store.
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

// The keys whose values differ between the two tables, or that only one of them holds.
template<typename Value>
QSet<QString> differingKeys(const QHash<QString, Value>& before,
                            const QHash<QString, Value>& after) {
    QSet<QString> keys;
    // This pass finds changed and dropped keys, the next one new keys. From {a:1, b:2} to {b:3,
    // c:4} it collects a and b, then c.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto found = after.constFind(it.key());
        if (found == after.cend() || !(found.value() == it.value())) {
            keys.insert(it.key());
        }
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key())) {
            keys.insert(it.key());
        }
    }
    return keys;
}

// The list order is lost here, so a mere reordering of the apps yields no differing keys: setApps
// then fires changed() without any appChanged().
QHash<QString, WatchedApp> appsByKey(const QList<WatchedApp>& apps) {
    QHash<QString, WatchedApp> byKey;
    for (const WatchedApp& app : apps) {
        byKey.insert(app.id(), app);
    }
    return byKey;
}

} // namespace

WatchStore::WatchStore(std::shared_ptr<AppStoreClient> client, CompetitorTracker* market,
                       std::optional<QString> path, QObject* parent)
    : Observable(parent)
    , m_client(std::move(client))
    , m_market(market)
    , m_path(path ? *path : AppPaths::inApplicationSupport(QStringLiteral("watch.json")))
    , m_writer(std::make_unique<OwnFileWriter>(m_path)) {
    // The retry signal is shared, so a store answers it only when its own last save failed.
    // Passing this as context ends the connection with the store.
    connect(&OwnFileSaves::shared(), &OwnFileSaves::retryRequested, this, [this] {
        if (saveError()) {
            save();
        }
    });
}

// Defined here because the header only declares OwnFileWriter, and unique_ptr needs the complete
// type to delete it.
WatchStore::~WatchStore() = default;

// Call it after the state has changed, since directly connected listeners run inside it. An empty
// set still fires changed().
void WatchStore::tellApps(const QSet<QString>& keys) {
    notifyChanged();
    for (const QString& key : keys) {
        emit appChanged(key);
    }
}

void WatchStore::setApps(const QList<WatchedApp>& apps) {
    if (m_apps != apps) {
        const QSet<QString> touched = differingKeys(appsByKey(m_apps), appsByKey(apps));
        m_apps = apps;
        tellApps(touched);
    }
}

void WatchStore::setSnapshots(const QHash<QString, QList<WatchSnapshot>>& snapshots) {
    if (m_snapshots != snapshots) {
        const QSet<QString> touched = differingKeys(m_snapshots, snapshots);
        m_snapshots = snapshots;
        tellApps(touched);
    }
}

void WatchStore::setRunning(const QSet<QString>& running) {
    if (m_running != running) {
        // Keys that entered or left: from {a, b} to {b, c} this gives a and c.
        const QSet<QString> touched = (m_running - running) + (running - m_running);
        m_running = running;
        tellApps(touched);
    }
}

void WatchStore::setErrors(const QHash<QString, QString>& errors) {
    if (m_errors != errors) {
        const QSet<QString> touched = differingKeys(m_errors, errors);
        m_errors = errors;
        tellApps(touched);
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
    // Set before the listeners are told and before the read, so a listener that calls back into
    // loadIfNeeded returns at once instead of reading again.
    m_loaded = true;
    notifyChanged();
    std::optional<WatchFile> file;
    m_keepFile =
        !readStoreFile(m_path, [&file](const QByteArray& data) { file = decodeWatchFile(data); });
    // Still empty when decoding threw or never ran, and the lists then stay as they were.
    if (file) {
        setApps(file->apps);
        setSnapshots(file->snapshots);
    }
}

QFuture<std::optional<QString>> WatchStore::save() {
    // Nothing is queued here, and the future is ready at once without an error.
    if (m_keepFile) {
        return QtFuture::makeReadyFuture(std::optional<QString>());
    }
    // Copies of the lists share their data until either side changes, so handing them over
    // costs nothing and the writer reads a state the window's thread no longer touches.
    return m_writer->write(
        [apps = m_apps, snapshots = m_snapshots] { return encodeWatchFile(apps, snapshots); });
}

std::optional<QString> WatchStore::saveError() const {
    return m_writer->lastError();
}

void WatchStore::waitForSaves() {
    m_writer->waitForDone();
}

void WatchStore::record(const WatchSnapshot& snapshot, const QString& key) {
    placeSnapshot(snapshot, key);
    tellApps({key});
}

void WatchStore::placeSnapshot(const WatchSnapshot& snapshot, const QString& key) {
    // Creates an empty history for a key not seen before. The snapshot passed in must not be an
    // element of this history, because entries are removed before it is inserted.
    QList<WatchSnapshot>& history = m_snapshots[key];
    // Removing the same day first keeps one entry per day, the latest recorded winning.
    // "yyyy-MM-dd" strings sort as text in day order, so no date needs parsing.
    history.removeIf([&](const WatchSnapshot& old) { return old.date == snapshot.date; });
    const auto earlier = [](const WatchSnapshot& a, const WatchSnapshot& b) { return a.date < b.date; };
    // A history in day order takes the day in its place, most often at the end, without moving
    // the others; one read out of order is sorted whole.
    if (std::is_sorted(history.cbegin(), history.cend(), earlier)) {
        // With days 1 and 3 in the history, day 2 gets index 1 and day 4 gets index 2, the end.
        history.insert(std::upper_bound(history.cbegin(), history.cend(), snapshot, earlier) -
                           history.cbegin(),
                       snapshot);
        return;
    }
    history.append(snapshot);
    std::stable_sort(history.begin(), history.end(), earlier);
}

void WatchStore::clearRunning(const QList<WatchedApp>& apps) {
    QSet<QString> touched;
    for (const WatchedApp& app : apps) {
        // remove() tells whether the key was there, so only apps really freed are named to
        // listeners.
        if (m_running.remove(app.id())) {
            touched.insert(app.id());
        }
    }
    tellApps(touched);
}

// A QMap iterates in key order, so a check visits the storefronts sorted by code, whatever the
// order of the list.
QMap<QString, QList<WatchedApp>> WatchStore::groupByStorefront(const QList<WatchedApp>& apps) {
    QMap<QString, QList<WatchedApp>> groups;
    for (const WatchedApp& app : apps) {
        groups[app.storefront].append(app);
    }
    return groups;
}

} // namespace vantora
