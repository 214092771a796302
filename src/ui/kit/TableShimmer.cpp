#include "ui/kit/TableShimmer.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QWidget>

#include "platform/MotionPreference.h"
#include "ui/kit/SkeletonGeometry.h"

namespace vantora {

TableShimmer::TableShimmer(QWidget* viewport, const MotionPreference* motion)
    : QObject(viewport)
    , m_viewport(viewport)
    , m_area(viewport != nullptr ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget())
                                 : nullptr)
    , m_motion(motion) {
    m_shine.setStartValue(-1.0);
    m_shine.setEndValue(1.0);
    m_shine.setDuration(SkeletonGeometry::shineCycleMs);
    m_shine.setLoopCount(-1);
    connect(&m_shine, &QVariantAnimation::valueChanged, this, &TableShimmer::advance);
    m_hold.setSingleShot(true);
    m_hold.setInterval(scrollHoldMs);
    connect(&m_hold, &QTimer::timeout, this, &TableShimmer::holdEnded);
    if (m_area) {
        for (QScrollBar* bar : {m_area->verticalScrollBar(), m_area->horizontalScrollBar()}) {
            connect(bar, &QAbstractSlider::valueChanged, this, &TableShimmer::scrolled);
            connect(bar, &QAbstractSlider::sliderPressed, this, &TableShimmer::scrolled);
        }
    }
}

std::optional<double> TableShimmer::phase(const QRect& cell) {
    if (m_motion != nullptr && m_motion->reduced()) {
        m_shine.stop();
        m_hold.stop();
        return std::nullopt;
    }
    if (m_painted.isEmpty()) {
        m_paintedOrigin = origin();
    }
    m_painted += cell;
    // A held band stays where it stands, so the rows a scroll brings in match the others.
    if (m_shine.state() == QAbstractAnimation::Stopped) {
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

void TableShimmer::scrolled() {
    // The view moved its picture already: the cells told stand where it moved them.
    if (!m_painted.isEmpty() && m_paintedOrigin && m_viewport) {
        if (const std::optional<QPoint> now = origin()) {
            // Those scrolled out of sight are dropped, or a long scroll held would gather them.
            m_painted.translate(*now - *m_paintedOrigin);
            m_painted &= m_viewport->rect();
            m_paintedOrigin = now;
        }
    }
    if (m_shine.state() == QAbstractAnimation::Stopped) {
        return;
    }
    m_shine.pause();
    m_hold.start();
}

void TableShimmer::holdEnded() {
    // A scroll-bar handle still held down keeps the band still until it is let go.
    if (m_area && (m_area->verticalScrollBar()->isSliderDown() ||
                   m_area->horizontalScrollBar()->isSliderDown())) {
        m_hold.start();
        return;
    }
    if (m_shine.state() == QAbstractAnimation::Paused) {
        m_shine.resume();
    }
}

std::optional<QPoint> TableShimmer::origin() const {
    const auto* view = qobject_cast<const QAbstractItemView*>(m_area.data());
    if (view == nullptr || view->model() == nullptr ||
        view->model()->rowCount(view->rootIndex()) == 0 ||
        view->model()->columnCount(view->rootIndex()) == 0) {
        return std::nullopt;
    }
    const QRect first = view->visualRect(view->model()->index(0, 0, view->rootIndex()));
    return first.isValid() ? std::optional<QPoint>(first.topLeft()) : std::nullopt;
}

} // namespace vantora
