#include "ui/account/AccentGlow.h"

#include <algorithm>

#include <QPainter>
#include <QRadialGradient>

#include "ui/kit/Hue.h"

namespace vantora {

void paintAccentGlow(QPainter& painter, const QRectF& area, bool dark) {
    const QPointF centre(area.center().x(), area.top());
    QColor wash = hueWash(Hue::accent).resolve(dark);
    wash.setAlphaF(wash.alphaF() * 0.9);
    QColor clear = wash;
    clear.setAlphaF(0);
    // The gradient falls to nothing at its edge, so it needs no further blur to look soft.
    QRadialGradient glow(centre, accentGlowRadius);
    glow.setColorAt(0, wash);
    glow.setColorAt(1, clear);
    painter.save();
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), std::min(area.height(), accentGlowRadius)),
                     glow);
    painter.restore();
}

} // namespace vantora
