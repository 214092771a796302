#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <qcorotask.h>

#include "appstore/SearchFill.h"
#include "platform/CancellationToken.h"
#include "platform/KeyJournal.h"
#include "platform/Observable.h"
#include "scoring/PopularitySignals.h"

namespace vantora {

class AppStoreClient;
class DiskCache;

// The suggestion evidence of every search probed or read back from the cache in this run of
// the program, keyed by storefront and search, and the progress of the fills under way. Lives
// on the main thread; changed() follows every change of its tables. Cache files are read and
// written on a queue of its own, one at a time and in the order asked.
class PopularityStore : public Observable {
    Q_OBJECT

public:
    // (done, total) of a running fill.
    using Progress = SearchFill::Progress;

    // The client must outlive the store; the cache is shared with it.
    PopularityStore(AppStoreClient* client, std::shared_ptr<DiskCache> cache,
                    QObject* parent = nullptr);
    ~PopularityStore() override;

    // The storefront code lower-cased, "|", and the search lower-cased and trimmed of spaces
    // and tabs only; the inside of the search is kept as it is.
    static QString signalKey(const QString& storefront, const QString& search);

    // What memory holds for the search; never touches the disk.
    std::optional<PopularitySignals> signalsFor(const QString& storefront,
                                                const QString& search) const;
    const QHash<QString, PopularitySignals>& allSignals() const { return m_signals; }
    // The keys whose signals changed, so that a page of thousands of searches looks again only
    // at those.
    const KeyJournal& changes() const { return m_changes; }
    // Keyed by the lower-cased storefront code; an entry exists only while its fill runs.
    const QHash<QString, Progress>& filling() const { return m_fill.filling(); }
    // Keys of the searches a running fill has still to probe; a search leaves once its probe
    // has ended, answered or not, or when the fill stops.
    const QSet<QString>& probing() const { return m_fill.underWay(); }
    // Keys whose cache file was looked for, or whose signals were recorded, in this run.
    const QSet<QString>& readKeys() const { return m_read; }
    // True from the start of a fill or a cache read to its end, including the reading and the
    // wait for another fill, before filling() has an entry.
    bool busy() const { return m_fill.running() > 0 || m_reads > 0; }

    // Keeps the signals under the search's key, replacing any, and writes them to the cache
    // without waiting for the write.
    void record(const PopularitySignals& value, const QString& storefront, const QString& search);
    // Reads the cache file of each key asked for the first time in this run, all in one trip to
    // the disk queue; what memory already holds wins over a file. A missing or unreadable file
    // leaves no entry.
    QCoro::Task<void> loadCachedKeys(QStringList keys);
    QCoro::Task<void> loadCached(QString key);
    // The same for the keys of the searches in the storefront.
    QCoro::Task<void> loadCached(QString storefront, QStringList searches);
    // Ends the storefront's progress entry (a lower-cased code).
    void finishFilling(const QString& storefront);

    // Makes sure every search has signals no older than two weeks: loads the cache, waits while
    // another fill of the storefront runs, then probes what is missing or stale, six searches a
    // round and three at a time, publishing the progress in filling(). Never throws; a search
    // whose probe fails is simply left without signals.
    QCoro::Task<void> fill(QStringList searches, QString storefront, CancellationToken token = {});

    // Blocks until every cache read and write started so far has run.
    void waitForDisk();


private:
    // The keys' cache files, read and decoded on the disk queue; no value where a file is
    // missing or unreadable.
    QFuture<QList<std::optional<PopularitySignals>>> readFiles(const QStringList& keys);

    AppStoreClient* m_client;
    std::shared_ptr<DiskCache> m_cache;
    QHash<QString, PopularitySignals> m_signals;
    KeyJournal m_changes;
    QSet<QString> m_read;
    SearchFill m_fill;
    int m_reads = 0;
    // One thread, so that file work runs in the order it was asked for.
    QThreadPool m_disk;
};

} // namespace vantora
