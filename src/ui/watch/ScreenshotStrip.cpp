/*
 * Shows an app's screenshots as a sideways-scrolling row of buttons, each of which loads its own
 * picture. A tile begins as a placeholder and starts its fetch from its constructor; once the
 * bytes decode, it takes the image's shape and repaints. A failed fetch or an unreadable image
 * leaves the placeholder in place, still clickable. The strip turns each tile's click into
 * opened() with that tile's index in the address list.
 */
#include "ui/watch/ScreenshotStrip.h"

#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/ArtworkSource.h"
#include "platform/Async.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ShadowedRow.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/watch/WatchLinks.h"

namespace vantora {

StripScreenshot::StripScreenshot(ArtworkSource& source, const QString& address, int position,
                               QWidget* parent)
    : QAbstractButton(parent) {
    setAccessibleName(QStringLiteral("Screenshot ") + QString::number(position + 1) +
                      QStringLiteral(", view at full size"));
    setToolTip(QStringLiteral("View at full size"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    // An address that WatchLinks::artwork turns down is not fetched, and the tile stays a
    // placeholder.
    if (const std::optional<QString> safe = WatchLinks::artwork(address)) {
        fireAndForget(load(QPointer<StripScreenshot>(this), &source, QUrl(*safe, QUrl::StrictMode)));
    }
}

// Works on a guarded pointer and its own copy of the URL, never on this, because the tile can be
// destroyed while the fetch is awaited. The source is used only before the wait.
QCoro::Task<void> StripScreenshot::load(QPointer<StripScreenshot> tile, ArtworkSource* source, QUrl url) {
    auto fetch = source->fetch(url);
    const std::optional<QByteArray> bytes = co_await std::move(fetch);
    // The page may have gone, or redrawn without this tile, while the image came.
    if (tile.isNull() || !bytes) {
        co_return;
    }
    const QImage image = ArtworkView::decode(*bytes);
    if (image.isNull() || image.height() == 0) {
        co_return;
    }
    tile->m_image = image;
    // The image must be stored first, since sizeHint reads it; the fixed size is then set again so
    // the row makes room for the new width.
    tile->setFixedSize(tile->sizeHint());
    tile->update();
}

QSize StripScreenshot::sizeHint() const {
    const double ratio = m_image.isNull() ? placeholderRatio
                                          : double(m_image.width()) / double(m_image.height());
    // A 1290 by 2796 image has a ratio of about 0.461 and becomes 185 wide; the placeholder is
    // 184. The cap of 4 keeps a very wide image to 1600.
    return {int(std::round(height * std::min(ratio, 4.0))), height};
}

void StripScreenshot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF shape(rect());
    if (m_image.isNull()) {
        fillRounded(painter, shape, 10, Palette::placeholder().resolve(palette()));
    } else {
        QPainterPath clip;
        clip.addRoundedRect(shape, 10, 10);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(shape, m_image);
        painter.restore();
    }
    if (hasFocus()) {
        // Keyboard users see which screenshot Space opens.
        QPen ring(Palette::accent().resolve(palette()), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the whole
        // ring inside the tile.
        painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), 10, 10);
    }
}

ScreenshotStrip::ScreenshotStrip(ArtworkSource& source, const QStringList& addresses, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* row = new ShadowedRow(10, ShadowLayer{0.12, 4, QPointF(0, 2)});
    row->setObjectName(QStringLiteral("screenshotStrip"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(2, 6, 2, 6);
    line->setSpacing(12);
    for (int position = 0; position < addresses.size(); ++position) {
        auto* shot = new StripScreenshot(source, addresses[position], position);
        connect(shot, &QAbstractButton::clicked, this, [this, position] { emit opened(position); });
        line->addWidget(shot);
    }
    line->addStretch(1);
    scroll->setWidget(row);
    // The 12 is the row's margins, 6 above and 6 below. Room for the scroll bar is kept as well,
    // so it does not cover the tiles.
    scroll->setFixedHeight(StripScreenshot::height + 12 + scroll->horizontalScrollBar()->sizeHint().height());
    outer->addWidget(scroll);
}

} // namespace vantora
