/*
 * Shows a rounded square of artwork that is fetched by address and decoded on a worker. setAddress
 * raises m_generation, clears the old images and starts load, which compares its own generation
 * after each wait. m_image holds the decoded artwork and m_picture its rendering for one pixel
 * ratio. paintEvent renders m_picture again when it is null or made for another ratio, so a new
 * image or palette only has to clear it.
 */
#include "ui/domain/ArtworkView.h"

#include <cmath>
#include <functional>

#include <QBuffer>
#include <QCache>
#include <QEvent>
#include <QFuture>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent>

#include <qcorofuture.h>

#include "app/ArtworkSource.h"
#include "platform/Async.h"
#include "platform/WorkerPool.h"

namespace vantora {

ArtworkView::ArtworkView(ArtworkSource& source, double size, QWidget* parent)
    : QWidget(parent)
    , m_source(source)
    , m_size(size) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
}

QSize ArtworkView::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void ArtworkView::setAddress(const std::optional<QString>& urlString) {
    // The number rises even when there is no usable address, so a load still running for the
    // previous one is dropped. With A and then B set, A's load carries 1, finds 2 and ends without
    // emitting settled.
    const quint64 generation = ++m_generation;
    m_image = QImage();
    m_picture = QImage();
    update();
    const std::optional<QUrl> url = ArtworkSource::addressOf(urlString);
    if (!url) {
        // With nothing to fetch, the signal comes from within this call, so a listener must be
        // connected beforehand.
        emit settled();
        return;
    }
    fireAndForget(load(QPointer<ArtworkView>(this), &m_source, *url, generation));
}

QCoro::Task<void> ArtworkView::load(QPointer<ArtworkView> view, ArtworkSource* source, QUrl url,
                                    quint64 generation) {
    auto fetch = source->fetch(url);
    const std::optional<QByteArray> bytes = co_await std::move(fetch);
    // The view may be gone, or showing another address by now: a late answer is dropped.
    if (view.isNull() || view->m_generation != generation) {
        co_return;
    }
    // Without bytes m_image stays null and the placeholder remains, but settled is still emitted.
    if (bytes) {
        // A large artwork took whole frames to decode on the window's thread: a worker does it.
        const std::function<QImage()> work = [encoded = *bytes] { return decode(encoded); };
        QFuture<QImage> decoding = QtConcurrent::run(workerPool(), work);
        const QImage image = co_await decoding;
        // Decoding is a second wait in which the view may be deleted or given another address, so
        // the check is repeated before the view is touched.
        if (view.isNull() || view->m_generation != generation) {
            co_return;
        }
        view->m_image = image;
        view->m_picture = QImage();
        view->update();
    }
    emit view->settled();
}

QImage ArtworkView::decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Qt keeps this limit for the whole process, not per reader. An image that would exceed it is
    // read as null and so shows as the placeholder.
    reader.setAllocationLimit(allocationLimitMegabytes);
    return reader.read();
}

void ArtworkView::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        m_picture = m_image.isNull() ? placeholder(ratio) : drawn(ratio);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
}

void ArtworkView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_picture = QImage();
    }
}

QImage ArtworkView::placeholder(qreal ratio) const {
    // Every icon still loading, or without an address, shows the same picture.
    static QCache<QString, QImage> kept(32);
    // The key holds everything drawn reads for a placeholder: size, ratio and the two palette
    // colours. A new input there must be added here too, or views would share a wrong picture.
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(m_size)
                            .arg(ratio)
                            .arg(palette().color(QPalette::WindowText).rgba())
                            .arg(palette().color(QPalette::Mid).rgba());
    if (const QImage* known = kept.object(key)) {
        return *known;
    }
    const QImage made = drawn(ratio);
    // The cache owns the inserted copy and may delete it to make room, so the local image is the
    // one returned.
    kept.insert(key, new QImage(made));
    return made;
}

QImage ArtworkView::drawn(qreal ratio) const {
    // Rounding up covers a fractional size whole: 22 at a ratio of 1.25 is 27.5, so 28 pixels.
    const int side = int(std::ceil(m_size * ratio));
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    const double radius = cornerRadius(m_size);
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    if (m_image.isNull()) {
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(float(placeholderOpacity));
        painter.fillPath(shape, fill);
    } else {
        // Fills the square, cropped at the longer side around the centre.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 by 100 image in a square of 40 scales to 80 by 40; the target starts at x = 20 -
        // 40 = -20, and the clip cuts 20 from each side.
        const QRectF target(square.center().x() - scaled.width() / 2,
                            square.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        painter.setClipPath(shape);
        painter.drawImage(target, m_image);
        painter.setClipping(false);
    }
    QColor edge = palette().color(QPalette::Mid);
    edge.setAlphaF(0.6);
    const double line = 0.5;
    QPainterPath border;
    // A stroke is centred on its path, so an inset of half its width, 0.25, keeps the whole line
    // inside the square.
    border.addRoundedRect(square.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);
    painter.setPen(QPen(edge, line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(border);
    painter.end();
    return picture;
}

} // namespace vantora
