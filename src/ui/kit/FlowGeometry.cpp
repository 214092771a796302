/*
 * Walks item sizes left to right and breaks them into lines, once to measure the whole and once to
 * place each item. Both functions hold the same break rule, and a change to one must be made in
 * the other, or the measured height no longer matches the placed lines.
 */
#include "ui/kit/FlowGeometry.h"

#include <algorithm>
#include <limits>

namespace vantora::FlowGeometry {

QSizeF size(const QList<QSizeF>& items, double spacing, double lineSpacing,
            std::optional<double> width) {
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    double x = 0;
    double lineHeight = 0;
    double y = 0;
    double widest = 0;
    for (const QSizeF& item : items) {
        if (x > 0 && x + item.width() > available) {
            y += lineHeight + lineSpacing;
            x = 0;
            lineHeight = 0;
        }
        x += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
        // The gap after the last item does not count: widths 40 and 50 with spacing 8 leave x at
        // 106 and widest at 98.
        widest = std::max(widest, x - spacing);
    }
    return {std::min(available, widest), y + lineHeight};
}

QList<QPointF> positions(const QList<QSizeF>& items, double spacing, double lineSpacing,
                         const QRectF& bounds) {
    QList<QPointF> placed;
    placed.reserve(items.size());
    double x = bounds.left();
    double y = bounds.top();
    double lineHeight = 0;
    for (const QSizeF& item : items) {
        if (x > bounds.left() && x + item.width() > bounds.right()) {
            x = bounds.left();
            y += lineHeight + lineSpacing;
            lineHeight = 0;
        }
        placed.append({x, y});
        x += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
    }
    return placed;
}

} // namespace vantora::FlowGeometry
