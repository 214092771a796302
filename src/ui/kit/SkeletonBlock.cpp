/*
 * Draws a rounded placeholder and runs the band that crosses it. Showing the block starts an
 * endless animation whose value is the band's phase; each tick asks for a repaint, and paintEvent
 * hands the current phase to the static paint. Without a phase, paint draws the flat shape alone.
 * Hiding stops the animation, so an unseen block asks for no repaints.
 */
#include "ui/kit/SkeletonBlock.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "platform/MotionPreference.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SkeletonGeometry.h"

namespace vantora {

SkeletonBlock::SkeletonBlock(std::optional<double> width, double height, double radius,
                             const MotionPreference* motion, QWidget* parent)
    : QWidget(parent),
      m_width(width),
      m_height(height),
      m_radius(radius),
      m_motion(motion) {
    setSizePolicy(width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (width) {
        setFixedWidth(static_cast<int>(std::ceil(*width)));
    }
    setFixedHeight(static_cast<int>(std::ceil(height)));
    // A stand-in for content still loading has nothing to read out.
    hideFromAccessibility(*this);
    // The ends put the band wholly outside the block, so the jump from 1 back to -1 is not seen:
    // for a width of 100 it starts at -160 and ends at -100, then at the end starts at 160.
    m_shine.setStartValue(-1.0);
    m_shine.setEndValue(1.0);
    m_shine.setDuration(SkeletonGeometry::shineCycleMs);
    m_shine.setLoopCount(-1);
    connect(&m_shine, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool SkeletonBlock::reduced() const {
    return m_motion != nullptr && m_motion->reduced();
}

QSize SkeletonBlock::sizeHint() const {
    return {static_cast<int>(std::ceil(m_width.value_or(40))),
            static_cast<int>(std::ceil(m_height))};
}

void SkeletonBlock::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The preference is read here and again in paintEvent, so a block already animating turns flat
    // at its next repaint.
    if (!reduced()) {
        m_shine.start();
    }
}

void SkeletonBlock::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_shine.stop();
}

void SkeletonBlock::paint(QPainter& painter, const QRectF& box, double radius,
                          const QPalette& palette, std::optional<double> phase) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, Palette::placeholder().resolve(palette));
    if (phase) {
        const double w = box.width();
        const double left = box.left() + SkeletonGeometry::bandOffset(*phase, w);
        QLinearGradient band(left, 0, left + SkeletonGeometry::bandWidth(w), 0);
        band.setColorAt(0, Qt::transparent);
        band.setColorAt(0.5, Palette::shimmer().resolve(palette));
        band.setColorAt(1, Qt::transparent);
        // The band is a plain rectangle; the clip keeps it inside the rounded corners until
        // restore lifts it.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(left, box.top(), SkeletonGeometry::bandWidth(w), box.height()), band);
    }
    painter.restore();
}

void SkeletonBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool shines = !reduced() && isShining();
    paint(painter, QRectF(rect()), m_radius, palette(),
          shines ? std::optional(m_shine.currentValue().toDouble()) : std::nullopt);
}

} // namespace vantora
