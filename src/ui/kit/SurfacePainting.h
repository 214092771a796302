#pragma once

#include <array>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QImage;

class QPainter;

namespace vantora {

// One layer of a drop shadow: black at `opacity`, blurred by `blur` logical pixels, moved by
// `offset`.
struct ShadowLayer {
    double opacity = 0;
    double blur = 0;
    QPointF offset;
};

// The two shadows under a card: a tight contact shadow and a soft one that deepens while the
// card is lifted. Dark cards have no shadow; their edge is the fill and the border.
std::array<ShadowLayer, 2> cardShadow(bool dark, bool raised);

// How far a card moves up while lifted under the pointer.
double cardLiftOffset(bool lifts, bool hovering);

// Looks of glass (a translucent fill with a rim light and an edge stroke).
struct GlassLook {
    double rimTopOpacity;
    double edgeOpacity;
    ShadowLayer shadow;
};
GlassLook glassLook(bool dark, bool shadow);

// One physical pixel in logical pixels at a device pixel ratio (never thicker than 1).
double hairlineThickness(double devicePixelRatio);

// The outline a border of `width` is stroked along so that it stays inside `shape`.
QRectF strokeInside(const QRectF& shape, double width);

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour);
// Strokes a rounded rectangle inside its bounds.
void strokeRoundedInside(QPainter& painter, const QRectF& rect, double radius,
                         const QColor& colour, double width);
// Blurs the alpha channel of an ARGB32 image with three box blurs of `radius` pixels, which
// come within a few percent of a Gaussian whose standard deviation is near `radius`.
void boxBlurAlpha(QImage& image, int radius);
// Paints a blurred rounded-rectangle shadow from a cache of pixmaps. A large shape's shadow is
// drawn in nine pieces from the image of a small one, its straight middle stretched, so that
// neither the time nor the memory a shadow takes grows with the shape.
void paintShadow(QPainter& painter, const QRectF& shape, double radius, const ShadowLayer& layer);
// The size in device pixels of the image a shape's shadow is painted from.
QSize shadowImageSize(const QSizeF& shape, double radius, const ShadowLayer& layer, double dpr);
// Paints a glass surface: translucent fill, rim light, edge and optional shadow.
void paintGlass(QPainter& painter, const QRectF& shape, double radius, bool dark, bool shadow);
// The halo round a focused input box: its outline stroked 6 pixels wide, centred, so 3 pixels
// show outside the box. Painted behind the box's own fill.
void paintFocusRing(QPainter& painter, const QRectF& box, double radius, const QColor& colour);
// A card's surface: shadows (light only), fill and hairline border, drawn from a cached image of
// a card no larger than its corners and shadows need, its straight middle stretched.
void paintCard(QPainter& painter, const QRectF& shape, double radius, bool dark, bool raised);
// The size in device pixels of the image a card's surface is drawn from.
QSize cardSurfaceSize(const QSizeF& shape, double radius, bool dark, bool raised, double dpr);

} // namespace vantora
