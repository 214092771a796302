/*
 * Answers icon requests at once from memory and starts a background fetch on the first miss. An
 * address is marked as asked before its fetch begins and is never unmarked, so repeated paints
 * start no second fetch, and a failed one is not retried.
 */
#include "ui/explore/ExploreIconCache.h"

#include "app/ArtworkSource.h"
#include "platform/Async.h"
#include "ui/kit/ArtworkView.h"

namespace vantora {

ExploreIconCache::ExploreIconCache(ArtworkSource& source, QObject* parent)
    : QObject(parent)
    , m_source(source) {}

QPixmap ExploreIconCache::icon(const QString& address) {
    if (const auto found = m_icons.constFind(address); found != m_icons.cend()) {
        return *found;
    }
    if (!m_asked.contains(address)) {
        m_asked.insert(address);
        // Only web addresses are fetched; anything else keeps its placeholder.
        if (const std::optional<QUrl> url = ArtworkSource::addressOf(address)) {
            fireAndForget(load(QPointer<ExploreIconCache>(this), &m_source, address, *url));
        }
    }
    return {};
}

// Static, with a QPointer and copied arguments, because the cache may be destroyed while the fetch
// is awaited; the pointer is checked before use.
QCoro::Task<void> ExploreIconCache::load(QPointer<ExploreIconCache> cache, ArtworkSource* source,
                                         QString address, QUrl url) {
    auto fetch = source->fetch(url);
    const std::optional<QByteArray> bytes = co_await std::move(fetch);
    if (cache.isNull() || !bytes) {
        co_return;
    }
    const QImage image = ArtworkView::decode(*bytes);
    if (image.isNull()) {
        co_return;
    }
    cache->m_icons.insert(address, QPixmap::fromImage(image));
    emit cache->arrived();
}

} // namespace vantora
