/*
 * Paints two optional ranks as two capsules side by side, within the width given at construction.
 * The ranks stay as they were passed in, and each paint asks BarGeometry for both lengths again.
 */
#include "ui/kit/HeadToHeadBar.h"

#include <QPainter>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/BarGeometry.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"

namespace vantora {

HeadToHeadBar::HeadToHeadBar(std::optional<int> them, std::optional<int> you, double width,
                             QWidget* parent)
    : QWidget(parent),
      m_them(them),
      m_you(you),
      m_width(width) {
    setFocusPolicy(Qt::NoFocus);
    // The ranks it weighs are read out beside it; the bar itself says nothing more.
    hideFromAccessibility(*this);
}

QSize HeadToHeadBar::sizeHint() const {
    return {qRound(m_width), qRound(BarGeometry::headToHeadHeight)};
}

void HeadToHeadBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto [theirs, yours] = BarGeometry::headToHeadWidths(m_them, m_you, m_width);
    // Centres the bar vertically when the widget is given more height than its hint asks for.
    const double top = (height() - BarGeometry::headToHeadHeight) / 2;
    painter.setBrush(hueColor(Hue::neutral).resolve(palette()));
    painter.drawPath(KitPaint::capsule({0, top, theirs, BarGeometry::headToHeadHeight}));
    painter.setBrush(hueSolid(Hue::accent).resolve(palette()));
    // The second capsule starts 2 pixels after the first ends: with theirs at 30 it begins at 32.
    // A change to this gap has to agree with the widths BarGeometry hands out.
    painter.drawPath(KitPaint::capsule({theirs + 2, top, yours, BarGeometry::headToHeadHeight}));
}

} // namespace vantora
