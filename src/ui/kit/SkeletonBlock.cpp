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
    if (!reduced()) {
        m_shine.start();
    }
}

void SkeletonBlock::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_shine.stop();
}

void SkeletonBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, Palette::placeholder().resolve(pal));
    if (reduced() || !isShining()) {
        return;
    }
    const double w = width();
    const double left = SkeletonGeometry::bandOffset(m_shine.currentValue().toDouble(), w);
    QLinearGradient band(left, 0, left + SkeletonGeometry::bandWidth(w), 0);
    band.setColorAt(0, Qt::transparent);
    band.setColorAt(0.5, Palette::shimmer().resolve(pal));
    band.setColorAt(1, Qt::transparent);
    painter.setClipPath(shape);
    painter.fillRect(QRectF(left, 0, SkeletonGeometry::bandWidth(w), height()), band);
}

} // namespace vantora
