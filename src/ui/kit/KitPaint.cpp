#include "ui/kit/KitPaint.h"

#include <algorithm>

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora::KitPaint {

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

bool isDark(const QWidget* widget) {
    return isDarkPalette(widget->palette());
}

} // namespace vantora::KitPaint
