#pragma once

class QPainter;
class QRectF;

namespace vantora {

// The soft accent glow the sign-in panel lays behind its content: a radial wash of the accent
// hue at 90 % opacity, centred on the middle of the top edge, fading to nothing 360 pixels out.
// Drawn in the area's top 360 pixels; it takes no clicks, being only paint.
void paintAccentGlow(QPainter& painter, const QRectF& area, bool dark);

inline constexpr double accentGlowRadius = 360;

} // namespace vantora
