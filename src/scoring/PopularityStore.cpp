#include "scoring/PopularityStore.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "appstore/SearchKey.h"
#include "model/DiskCache.h"
#include "platform/Error.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

const QString kBucket = QStringLiteral("popularity");

} // namespace

QFuture<std::optional<QByteArray>> PopularityStore::readFile(const QString& key) {
    return QtConcurrent::run(&m_disk, [cache = m_cache, fileKey = cacheFileKey({key})] {
        return cache->read(kBucket, fileKey);
    });
}

PopularityStore::PopularityStore(AppStoreClient* client, std::shared_ptr<DiskCache> cache,
                                 QObject* parent)
    : Observable(parent)
    , m_client(client)
    , m_cache(std::move(cache)) {
    m_disk.setMaxThreadCount(1);
}

PopularityStore::~PopularityStore() {
    waitForDisk();
}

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
    m_signals.insert(key, value);
    m_changes.note(key);
    m_read.insert(key);
    notifyChanged();
    m_disk.start([cache = m_cache, bytes = value.encode(), fileKey = cacheFileKey({key})] {
        cache->write(bytes, kBucket, fileKey);
    });
}

QCoro::Task<void> PopularityStore::loadCached(QString key) {
    if (m_read.contains(key)) {
        co_return;
    }
    // Marked before the read, so a second ask while the file is read waits for nothing.
    m_read.insert(key);
    notifyChanged();
    const std::optional<QByteArray> bytes = co_await readFile(key);
    if (!bytes) {
        co_return;
    }
    PopularitySignals value;
    try {
        value = PopularitySignals::decode(*bytes);
    } catch (const Error&) {
        co_return;
    }
    // A value recorded while the file was read is newer than the file.
    if (!m_signals.contains(key)) {
        m_signals.insert(key, value);
        m_changes.note(key);
        notifyChanged();
    }
}

QCoro::Task<void> PopularityStore::loadCached(QString storefront, QStringList searches) {
    for (const QString& search : searches) {
        // A key read before costs no call: a large run's every read asks for thousands.
        QString key = signalKey(storefront, search);
        if (!m_read.contains(key)) {
            co_await loadCached(std::move(key));
        }
    }
}

void PopularityStore::finishFilling(const QString& storefront) {
    m_filling.remove(storefront);
    notifyChanged();
}

void PopularityStore::setFilling(const QString& storefront, Progress progress) {
    m_filling.insert(storefront, progress);
    notifyChanged();
}

void PopularityStore::waitForDisk() {
    m_disk.waitForDone();
}

} // namespace vantora
