/*
 * Builds a row of equally wide placeholder blocks, bottom-aligned and of differing heights, and
 * paints a baseline under them. The blocks run their own animation from the motion preference
 * passed on.
 */
#include "ui/kit/SkeletonChart.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SkeletonGeometry.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

SkeletonChart::SkeletonChart(int bars, double height, const MotionPreference* motion,
                             QWidget* parent)
    : QWidget(parent),
      m_bars(std::max(0, bars)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // A stand-in for a chart still loading has nothing to read out, nor its blocks.
    hideFromAccessibility(*this);
    for (int i = 0; i < m_bars; ++i) {
        // At a height of 100, bar 0 is 25 high and bar 1 about 63.7, which the block rounds up to
        // 64.
        row->addWidget(new SkeletonBlock(std::nullopt, SkeletonGeometry::chartBarHeight(i, height),
                                         4, motion, this),
                       1, Qt::AlignBottom);
    }
    setFixedHeight(static_cast<int>(std::ceil(height)));
    setSizePolicy(m_bars > 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // With no bars the chart takes no width but keeps its height.
    if (m_bars == 0) {
        setFixedWidth(0);
    }
}

void SkeletonChart::paintEvent(QPaintEvent*) {
    if (m_bars == 0) {
        return;
    }
    QPainter painter(this);
    const double line = hairlineThickness(painter.device()->devicePixelRatioF());
    // Child blocks are painted after their parent, so they lie over this line.
    painter.fillRect(QRectF(0, height() - line, width(), line),
                     Palette::separator().resolve(palette()));
}

} // namespace vantora
