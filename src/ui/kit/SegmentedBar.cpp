#include "ui/kit/SegmentedBar.h"

#include <utility>

#include <QPainter>

#include "platform/MotionPreference.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/BarGeometry.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"

namespace vantora {

SegmentedBar::SegmentedBar(QList<Segment> segments, std::optional<qint64> total, double height,
                           const MotionPreference* motion, QWidget* parent)
    : QWidget(parent),
      m_segments(std::move(segments)),
      m_total(total),
      m_height(height),
      m_motion(motion) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The counts it draws are read out beside it; the bar itself says nothing more.
    hideFromAccessibility(*this);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void SegmentedBar::setSegments(QList<Segment> segments, std::optional<qint64> total) {
    QList<qint64> before;
    QList<qint64> after;
    for (const Segment& s : m_segments) {
        before.append(s.value);
    }
    for (const Segment& s : segments) {
        after.append(s.value);
    }
    // Only a change of the values moves the widths; new colours or a new total do not.
    const bool animates = before != after && isVisible();
    m_fromWidths = targetWidths();
    m_segments = std::move(segments);
    m_total = total;
    if (animates) {
        const MotionToken& token = Motion::forStateChange(m_motion != nullptr && m_motion->reduced());
        runMotion(m_animation, 0.0, 1.0, token);
    }
    update();
}

QSize SegmentedBar::sizeHint() const {
    return {120, qRound(m_height)};
}

QList<double> SegmentedBar::targetWidths() const {
    QList<qint64> values;
    for (const Segment& s : m_segments) {
        values.append(s.value);
    }
    const QList<double> drawnWidths = BarGeometry::segmentedBarWidths(values, m_total, width());
    // One width per segment, a segment that counts nothing at none, so that a segment that
    // comes or goes grows from or shrinks to nothing while the others slide.
    QList<double> widths;
    qsizetype drawn = 0;
    for (const Segment& s : m_segments) {
        widths.append(s.value > 0 ? drawnWidths[drawn++] : 0.0);
    }
    return widths;
}

void SegmentedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bar(0, (height() - m_height) / 2, width(), m_height);
    const QPainterPath clip = KitPaint::capsule(bar);
    painter.fillPath(clip, Palette::track().resolve(palette()));
    painter.setClipPath(clip);
    const QList<double> widths = targetWidths();
    const bool moving = m_animation.state() == QAbstractAnimation::Running;
    const double t = moving ? m_animation.currentValue().toDouble() : 1.0;
    double x = 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const double from = i < m_fromWidths.size() ? m_fromWidths[i] : 0.0;
        const double w = moving ? from + (widths[i] - from) * t : widths[i];
        if (w <= 0) {
            continue;
        }
        painter.fillRect(QRectF(x, bar.top(), w, bar.height()),
                         m_segments[i].colour.resolve(palette()));
        x += w + 2;
    }
}

} // namespace vantora
