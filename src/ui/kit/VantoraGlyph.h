#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vantora {

// The product's logo as an open path to stroke: two legs spreading down from an apex, a
// centre line, and a shallow arc across the feet. Drawn on a 64-unit grid centred in the
// rectangle's shorter side.
namespace VantoraGlyph {

QPainterPath path(const QRectF& rect);

// The mark's stroke width, dot diameter and how far the dot sits above the centre, for a mark
// `size` wide.
inline double strokeWidth(double size) { return 0.08 * size; }
inline double dotDiameter(double size) { return 0.17 * size; }
inline double dotLift(double size) { return 0.31 * size; }

} // namespace VantoraGlyph

} // namespace vantora
