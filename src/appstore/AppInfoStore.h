#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "appstore/AppInfo.h"
#include "platform/KeyJournal.h"
#include "platform/Observable.h"

namespace vantora {

class AppStoreClient;

// The public facts of every app some screen lists, fetched in the background in batches the
// first time a screen asks for an id. Lives on the main thread for the life of the process;
// changed() follows every change of its tables. Entries are keyed by id alone, so the
// storefront of the first request decides the facts an app shows.
class AppInfoStore : public Observable {
    Q_OBJECT

public:
    // The client must outlive the store and every fetch it started.
    explicit AppInfoStore(AppStoreClient* client, QObject* parent = nullptr);
    ~AppInfoStore() override;

    const QHash<QString, AppInfo>& infos() const { return m_infos; }
    // The ids whose facts changed, so that a page of thousands of rows looks again only at the
    // rows that show them.
    const KeyJournal& changes() const { return m_changes; }
    // Ids whose lookup has started and not yet ended.
    const QSet<QString>& inFlight() const { return m_inFlight; }
    void setInfos(const QHash<QString, AppInfo>& infos);
    void setInFlight(const QSet<QString>& ids);

    // Starts one background lookup of the ids that have no entry and are not in flight.
    void request(const QStringList& ids, const QString& country);
    // Keeps the facts of apps a screen already holds, leaving existing entries alone.
    void seed(const QList<ITunesApp>& apps);


private:
    QCoro::Task<void> fetch(QStringList ids, QString country);

    AppStoreClient* m_client;
    QHash<QString, AppInfo> m_infos;
    KeyJournal m_changes;
    QSet<QString> m_inFlight;
};

} // namespace vantora
