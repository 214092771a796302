#include "ui/competitors/ScreenshotTile.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/competitors/ScreenshotSaver.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

ScreenshotTile::ScreenshotTile(ScreenshotSaver& images, QString address,
                               std::optional<QUrl> display, int height, double aspect,
                               double radius, QWidget* parent)
    : QAbstractButton(parent)
    , m_address(std::move(address))
    , m_display(std::move(display))
    , m_height(height)
    , m_aspect(aspect)
    , m_radius(radius) {
    setAccessibleName(QStringLiteral("Screenshot"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    if (m_display) {
        load(this, &images, *m_display);
    } else {
        m_failed = true;
    }
}

QCoro::Task<void> ScreenshotTile::load(QPointer<ScreenshotTile> tile, ScreenshotSaver* images,
                                       QUrl url) {
    auto fetching = images->fetchImage(url);
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!tile) {
        co_return;
    }
    const QImage image = bytes ? ArtworkView::decode(*bytes) : QImage();
    if (image.isNull()) {
        tile->m_failed = true;
    } else {
        tile->m_image = image;
    }
    tile->updateGeometry();
    tile->update();
    emit tile->settled();
}

void ScreenshotTile::setSelection(bool selecting, bool selected) {
    if (m_selecting == selecting && m_selected == selected) {
        return;
    }
    m_selecting = selecting;
    m_selected = selected;
    update();
}

void ScreenshotTile::setTileHeight(int height) {
    if (m_height != height) {
        m_height = height;
        updateGeometry();
        update();
    }
}

QSize ScreenshotTile::sizeHint() const {
    const double aspect = m_image.isNull() || m_image.height() == 0
                              ? m_aspect
                              : double(m_image.width()) / double(m_image.height());
    return {qMax(1, int(std::round(m_height * aspect))), m_height};
}

void ScreenshotTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = isDarkPalette(palette());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.save();
    painter.setClipPath(shape);
    if (m_image.isNull()) {
        painter.fillPath(shape, Palette::placeholder().resolve(dark));
    } else {
        painter.drawImage(QRectF(rect()), m_image);
    }
    painter.restore();
    const bool picked = m_selecting && m_selected;
    const double line = picked ? 4.0 : 0.5;
    painter.setPen(QPen(picked ? hueSolid(Hue::accent).resolve(dark) : Palette::separator().resolve(dark), line));
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2),
                            m_radius, m_radius);
    if (m_selecting) {
        const QRectF badge(width() - 14 - 28, 14, 28, 28);
        painter.setPen(QPen(Palette::onSolid().resolve(dark), 2));
        painter.setBrush(m_selected ? hueSolid(Hue::accent).resolve(dark) : Palette::scrim().resolve(dark));
        painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
        if (m_selected) {
            SymbolProvider::paint(painter, badge.adjusted(7, 7, -7, -7), QStringLiteral("checkmark"),
                                  Qt::white);
        }
    }
}

} // namespace vantora
