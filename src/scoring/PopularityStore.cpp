/*
 * Keeps suggestion evidence in memory and mirrors it to cache files through a one-thread pool. A
 * lookup reads memory alone; a load decodes the files of keys not yet read on the pool and merges
 * them in, while a recorded value goes into memory first and to the pool after. Both paths share
 * the set of read keys, so a recorded key is not looked for on disk later.
 */
#include "scoring/PopularityStore.h"

#include <algorithm>

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "appstore/SearchKey.h"
#include "model/DiskCache.h"
#include "platform/Error.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

const QString kBucket = QStringLiteral("popularity");
// Signals older than this are probed again.
constexpr qint64 kFreshDays = 14;
// Searches probed a round, and at once within it; a failed probe costs only its own search.
constexpr SearchFill::Pace kPace{kFreshDays, 6, 3, false};

} // namespace

QFuture<QList<std::optional<PopularitySignals>>>
PopularityStore::readFiles(const QStringList& keys) {
    // The task holds the cache by shared pointer and the keys by value, so it touches none of the
    // store's tables from the pool's thread.
    return QtConcurrent::run(&m_disk, [cache = m_cache, keys] {
        QList<std::optional<PopularitySignals>> values;
        values.reserve(keys.size());
        for (const QString& key : keys) {
            std::optional<PopularitySignals> value;
            if (const std::optional<QByteArray> bytes = cache->read(kBucket, cacheFileKey({key}))) {
                try {
                    value = PopularitySignals::decode(*bytes);
                } catch (const Error&) {
                    // An unreadable file is as good as none.
                }
            }
            // A value is added even when it is empty, so that position i here belongs to key i;
            // loadCachedKeys pairs the two lists by index.
            values.append(std::move(value));
        }
        return values;
    });
}

PopularityStore::PopularityStore(AppStoreClient* client, std::shared_ptr<DiskCache> cache,
                                 QObject* parent)
    : Observable(parent)
    , m_client(client)
    , m_cache(std::move(cache))
    , m_fill(this, kPace, [this] { notifyChanged(); }) {
    m_disk.setMaxThreadCount(1);
}

// Waits for queued writes, so that a value recorded just before the end still gets its write.
PopularityStore::~PopularityStore() {
    waitForDisk();
}

// "US" with " Notes " and "us" with "notes" share the key "us|notes".
QString PopularityStore::signalKey(const QString& storefront, const QString& search) {
    return SearchKey::inStorefront(storefront, search);
}

std::optional<PopularitySignals> PopularityStore::signalsFor(const QString& storefront,
                                                             const QString& search) const {
    const auto found = m_signals.constFind(signalKey(storefront, search));
    if (found == m_signals.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void PopularityStore::record(const PopularitySignals& value, const QString& storefront,
                             const QString& search) {
    const QString key = signalKey(storefront, search);
    // The three tables are brought up to date before the notice, so a listener that looks at once
    // finds the new value, its key in the journal and the key among those read.
    m_signals.insert(key, value);
    m_changes.note(key);
    m_read.insert(key);
    notifyChanged();
    // The value is encoded here, on the caller's thread; the task gets finished bytes, which later
    // changes to the table cannot alter.
    m_disk.start([cache = m_cache, bytes = value.encode(), fileKey = cacheFileKey({key})] {
        cache->write(bytes, kBucket, fileKey);
    });
}

QCoro::Task<void> PopularityStore::loadCachedKeys(QStringList keys) {
    // Keys seen before drop out here. The rest count as read from now on, so a second call made
    // during the read does not ask for them again.
    const QStringList unread = SearchKey::takeUnread(m_read, std::move(keys));
    if (unread.isEmpty()) {
        co_return;
    }
    notifyChanged();
    // The store may go while the disk is read; it is touched after only while it is there.
    const QPointer<PopularityStore> self(this);
    ++m_reads;
    auto reading = readFiles(unread);
    const QList<std::optional<PopularitySignals>> values = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    --m_reads;
    bool changedAny = false;
    for (qsizetype i = 0; i < std::min(unread.size(), values.size()); ++i) {
        // A value recorded while the file was read is newer than the file.
        if (values[i] && !m_signals.contains(unread[i])) {
            m_signals.insert(unread[i], *values[i]);
            m_changes.note(unread[i]);
            changedAny = true;
        }
    }
    // One notice covers the whole batch, and none is sent here when no file added a value.
    if (changedAny) {
        notifyChanged();
    }
}

QCoro::Task<void> PopularityStore::loadCached(QString key) {
    return loadCachedKeys({std::move(key)});
}

QCoro::Task<void> PopularityStore::loadCached(QString storefront, QStringList searches) {
    QStringList keys;
    keys.reserve(searches.size());
    for (const QString& search : searches) {
        keys.append(signalKey(storefront, search));
    }
    return loadCachedKeys(std::move(keys));
}

void PopularityStore::finishFilling(const QString& storefront) {
    m_fill.finish(storefront);
}

void PopularityStore::waitForDisk() {
    m_disk.waitForDone();
}

} // namespace vantora
