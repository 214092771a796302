/*
 * Draws the product mark, with an optional shadow under it and a glow behind it in dark
 * appearance. The static painters work on any QPainter and leave its state as they found it. The
 * widget adds a cached shadow image, made on the first paint that needs it, and derives its fixed
 * size from the mark and the room its shadow takes.
 */
#include "ui/kit/VantoraMark.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/VantoraGlyph.h"

namespace vantora {

VantoraMark::VantoraMark(double size, DynamicColor colour, QWidget* parent)
    : QWidget(parent),
      m_size(size),
      m_colour(std::move(colour)) {
    hideFromAccessibility(*this);
    // sizeHint() reads m_size and m_shadow, which are both initialised by now; without a shadow
    // the widget is just the mark's square.
    setFixedSize(sizeHint());
}

void VantoraMark::paint(QPainter& painter, QPointF centre, double size, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, VantoraGlyph::strokeWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF square(centre.x() - size / 2, centre.y() - size / 2, size, size);
    painter.drawPath(VantoraGlyph::path(square));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double dot = VantoraGlyph::dotDiameter(size);
    painter.drawEllipse(QPointF(centre.x(), centre.y() - VantoraGlyph::dotLift(size)), dot / 2,
                        dot / 2);
    painter.restore();
}

void VantoraMark::paintGlow(QPainter& painter, QPointF centre, double size, bool dark) {
    if (!dark) {
        return;
    }
    // A disc 0.95 of the mark across, blurred by 0.22 of it, as far as the square reaches.
    const double radius = size / 2;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(255, 255, 255, 41));
    // The stop works out at 0.51, so the white stays even over the inner half of the radius and
    // then fades to nothing at the rim.
    glow.setColorAt((0.475 - 0.22) / 0.5, QColor(255, 255, 255, 41));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

QImage VantoraMark::shadowImage(double size, double blur, double devicePixelRatio) {
    const int margin = int(std::ceil(blur));
    // The margin goes on both sides before scaling: size 64 with blur 10 makes 84 units, which is
    // 168 pixels at ratio 2.
    const QSize pixels =
        (QSizeF(size + 2 * margin, size + 2 * margin) * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // This painter lives in its own block so that it has let go of the image before the blur
        // changes the pixels.
        QPainter painter(&image);
        painter.scale(devicePixelRatio, devicePixelRatio);
        paint(painter, QPointF(margin + size / 2.0, margin + size / 2.0), size, Qt::black);
    }
    // Three box blurs of half the radius spread about as far as the radius asks.
    boxBlurAlpha(image, int(std::lround(blur / 2 * devicePixelRatio)));
    // Set only after drawing: had the image carried its ratio earlier, the painter would have
    // scaled by it on top of the explicit scale above.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void VantoraMark::castShadow(const ShadowLayer& shadow) {
    m_shadow = shadow;
    // The old image may have another blur, so it is dropped and the next paint makes a new one.
    m_shadowImage = QImage();
    setFixedSize(sizeHint());
    update();
}

int VantoraMark::roomBeside() const {
    // A sideways offset counts on both sides, whichever way it points, so the mark stays centred
    // in the widget.
    return m_shadow ? int(std::ceil(m_shadow->blur + std::abs(m_shadow->offset.x()))) : 0;
}

int VantoraMark::roomBelow() const {
    if (!m_shadow) {
        return 0;
    }
    // The glyph's lowest ink: the arc across its feet, 53 of 64 units down, and half a stroke.
    const double inkBottom = m_size * 53 / 64 + VantoraGlyph::strokeWidth(m_size) / 2;
    const double reach = inkBottom + m_shadow->offset.y() + m_shadow->blur;
    // With size 64, offset 4 and blur 12, the ink ends at 53 + 2.56 = 55.56 and the shadow at
    // 71.56, so 8 pixels are added. A shadow that ends inside the square adds none.
    return std::max(0, int(std::ceil(reach - m_size)));
}

QSize VantoraMark::sizeHint() const {
    return {qCeil(m_size) + 2 * roomBeside(), qCeil(m_size) + roomBelow()};
}

void VantoraMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Extra width is shared by both sides but extra height is all below, so the vertical centre
    // comes from m_size and not from height().
    const QPointF centre(width() / 2.0, m_size / 2.0);
    if (m_shadow) {
        const double ratio = devicePixelRatioF();
        if (m_shadowImage.isNull() || m_shadowImage.devicePixelRatio() != ratio) {
            m_shadowImage = shadowImage(m_size, m_shadow->blur, ratio);
        }
        // Must match the margin inside shadowImage(), or the silhouette would not sit at the
        // mark's centre plus the offset.
        const double margin = std::ceil(m_shadow->blur);
        painter.setOpacity(m_shadow->opacity);
        painter.drawImage(centre - QPointF(m_size / 2.0 + margin, m_size / 2.0 + margin) +
                              m_shadow->offset,
                          m_shadowImage);
        // The shadow's opacity must not carry over to the glow and the mark, which are painted
        // over it.
        painter.setOpacity(1);
    }
    paintGlow(painter, centre, m_size, isDarkPalette(palette()));
    paint(painter, centre, m_size, m_colour.resolve(palette()));
}

} // namespace vantora
