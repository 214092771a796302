#include "ui/domain/IconCache.h"

#include "app/ArtworkSource.h"
#include "platform/Async.h"
#include "ui/domain/ArtworkView.h"

namespace vantora {

IconCache::IconCache(ArtworkSource& source, QObject* parent)
    : QObject(parent)
    , m_source(source) {}

QPixmap IconCache::pixmap(const QString& address) {
    const auto found = m_pixmaps.constFind(address);
    if (found != m_pixmaps.constEnd()) {
        return *found;
    }
    m_pixmaps.insert(address, QPixmap());
    if (ArtworkSource::addressOf(address)) {
        fireAndForget(load(QPointer<IconCache>(this), address));
    }
    return {};
}

void IconCache::store(const QString& address, const QPixmap& pixmap) {
    m_pixmaps.insert(address, pixmap);
    emit arrived();
}

QCoro::Task<void> IconCache::load(QPointer<IconCache> cache, QString address) {
    const std::optional<QUrl> url = ArtworkSource::addressOf(address);
    auto fetch = cache->m_source.fetch(*url);
    const std::optional<QByteArray> bytes = co_await std::move(fetch);
    if (cache.isNull() || !bytes) {
        co_return;
    }
    const QImage image = ArtworkView::decode(*bytes);
    if (image.isNull()) {
        co_return;
    }
    cache->store(address, QPixmap::fromImage(image.scaled(side, side, Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation)));
}

} // namespace vantora
