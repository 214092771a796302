/*
 * Keeps a table of app facts that is filled by background lookups and by apps a screen already
 * holds. request() marks ids as in flight before it starts fetch(), and fetch() takes the marks
 * off once the answer is in, so asking again meanwhile starts no second lookup. Each change to the
 * table goes into the journal before listeners are told, so a listener reading changes() already
 * finds it there.
 */
#include "appstore/AppInfoStore.h"

#include <QPointer>

#include "appstore/AppStoreClient.h"
#include "platform/Async.h"

namespace vantora {

AppInfoStore::AppInfoStore(AppStoreClient* client, QObject* parent)
    : Observable(parent)
    , m_client(client) {}

AppInfoStore::~AppInfoStore() = default;

void AppInfoStore::setInfos(const QHash<QString, AppInfo>& infos) {
    if (infos != m_infos) {
        m_infos = infos;
        m_changes.noteAll();
        notifyChanged();
    }
}

void AppInfoStore::setInFlight(const QSet<QString>& ids) {
    if (ids != m_inFlight) {
        m_inFlight = ids;
        notifyChanged();
    }
}

void AppInfoStore::request(const QStringList& ids, const QString& country) {
    QStringList wanted;
    for (const QString& id : ids) {
        // An id given twice in one call passes twice, since the marks are set only below;
        // lookupMany drops the repeat.
        if (!m_infos.contains(id) && !m_inFlight.contains(id)) {
            wanted.append(id);
        }
    }
    if (wanted.isEmpty()) {
        return;
    }
    for (const QString& id : wanted) {
        m_inFlight.insert(id);
    }
    notifyChanged();
    fireAndForget(fetch(wanted, country));
}

QCoro::Task<void> AppInfoStore::fetch(QStringList ids, QString country) {
    // The lookup may outlive a store that is torn down first; its answer is then dropped.
    const QPointer<AppInfoStore> self(this);
    const QHash<QString, ITunesApp> found = co_await m_client->lookupMany(ids, country);
    if (!self) {
        co_return;
    }
    for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
        m_infos.insert(it.key(), AppInfo::fromApp(it.value()));
        m_changes.note(it.key());
        notifyChanged();
    }
    // Clears the ids that were asked for, not just those found: one the store did not know has no
    // entry and no mark, so a later request looks it up again.
    for (const QString& id : ids) {
        m_inFlight.remove(id);
    }
    notifyChanged();
}

void AppInfoStore::seed(const QList<ITunesApp>& apps) {
    for (const ITunesApp& app : apps) {
        const QString key = QString::number(app.trackId);
        if (!m_infos.contains(key)) {
            m_infos.insert(key, AppInfo::fromApp(app));
            m_changes.note(key);
            notifyChanged();
        }
    }
}

} // namespace vantora
