#include "ui/domain/IconCache.h"

#include <functional>

#include <QFuture>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QtConcurrent>

#include <qcorofuture.h>

#include "app/ArtworkSource.h"
#include "platform/Async.h"
#include "platform/WorkerPool.h"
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
        // Asked while a cell paints: opening the request there made a scroll to new rows pay
        // for every icon in its own frame, so requests go out from the next turns instead.
        m_unasked.append(address);
        if (!m_askingSoon) {
            m_askingSoon = true;
            QTimer::singleShot(0, this, &IconCache::askWaiting);
        }
    }
    return {};
}

void IconCache::askWaiting() {
    m_askingSoon = false;
    QElapsedTimer spent;
    spent.start();
    // Each request costs the window's thread a little: a turn sends what fits in a few ms.
    while (!m_unasked.isEmpty() && spent.elapsed() < askingBudgetMs) {
        fireAndForget(load(QPointer<IconCache>(this), m_unasked.takeFirst()));
    }
    if (!m_unasked.isEmpty()) {
        m_askingSoon = true;
        QTimer::singleShot(0, this, &IconCache::askWaiting);
    }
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
    // A table scrolled to new rows gets dozens of icons at once: decoding and scaling them on
    // the window's thread took whole frames from the scrolling.
    const std::function<QImage()> work = [encoded = *bytes] { return iconImage(encoded); };
    QFuture<QImage> decoding = QtConcurrent::run(workerPool(), work);
    const QImage image = co_await decoding;
    if (cache.isNull() || image.isNull()) {
        co_return;
    }
    cache->store(address, QPixmap::fromImage(image));
}

QImage IconCache::iconImage(const QByteArray& bytes) {
    const QImage image = ArtworkView::decode(bytes);
    if (image.isNull()) {
        return {};
    }
    // In the format the screen's pixmaps use, so that making the pixmap converts nothing.
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace vantora
