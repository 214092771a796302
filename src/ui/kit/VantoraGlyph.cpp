/*
 * Builds the logo's outline by scaling fixed grid points to the given rectangle, for the caller to
 * stroke.
 */
#include "ui/kit/VantoraGlyph.h"

#include <algorithm>

namespace vantora::VantoraGlyph {

QPainterPath path(const QRectF& rect) {
    const double unit = std::min(rect.width(), rect.height()) / 64;
    const QPointF origin(rect.center().x() - 32 * unit, rect.center().y() - 32 * unit);
    const auto at = [&](double x, double y) { return origin + QPointF(x * unit, y * unit); };
    QPainterPath glyph;
    glyph.moveTo(at(32, 12));
    glyph.lineTo(at(11, 44));
    glyph.moveTo(at(32, 12));
    glyph.lineTo(at(53, 44));
    glyph.moveTo(at(32, 12));
    glyph.lineTo(at(32, 53));
    glyph.moveTo(at(9, 44));
    // The control point at 62 is only a pull: halfway along, the curve reaches 0.25 × 44 + 0.5 ×
    // 62 + 0.25 × 44 = 53, where the centre line ends.
    glyph.quadTo(at(32, 62), at(55, 44));
    return glyph;
}

} // namespace vantora::VantoraGlyph
