#include "ui/kit/TableShimmer.h"

#include <QWidget>

#include "platform/MotionPreference.h"
#include "ui/kit/SkeletonGeometry.h"

namespace vantora {

TableShimmer::TableShimmer(QWidget* viewport, const MotionPreference* motion)
    : QObject(viewport)
    , m_viewport(viewport)
    , m_motion(motion) {
    m_shine.setStartValue(-1.0);
    m_shine.setEndValue(1.0);
    m_shine.setDuration(SkeletonGeometry::shineCycleMs);
    m_shine.setLoopCount(-1);
    connect(&m_shine, &QVariantAnimation::valueChanged, this, &TableShimmer::advance);
}

std::optional<double> TableShimmer::phase(const QRect& cell) {
    if (m_motion != nullptr && m_motion->reduced()) {
        m_shine.stop();
        return std::nullopt;
    }
    m_painted += cell;
    if (!isShining()) {
        m_shine.start();
        m_shownStep = SkeletonGeometry::shineStep(m_shine.currentValue().toDouble());
    }
    return m_shine.currentValue().toDouble();
}

void TableShimmer::advance() {
    // No block painted since the last frame: none is in sight any more.
    if (m_painted.isEmpty() || m_viewport.isNull() || !m_viewport->isVisible()) {
        m_shine.stop();
        m_painted = QRegion();
        return;
    }
    // A frame in the step the blocks were last repainted for would draw the same pictures again.
    const int step = SkeletonGeometry::shineStep(m_shine.currentValue().toDouble());
    if (step == m_shownStep) {
        return;
    }
    m_shownStep = step;
    const QRegion blocks = m_painted;
    m_painted = QRegion();
    // Only the cells that hold blocks are painted again; they tell again if they still do.
    m_viewport->update(blocks);
}

} // namespace vantora
