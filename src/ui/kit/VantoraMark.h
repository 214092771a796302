#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/SurfacePainting.h"

class QPainter;

namespace vantora {

// The product mark: the glyph stroked with round ends and a dot on its apex, in one colour.
class VantoraMark : public QWidget {
    Q_OBJECT

public:
    VantoraMark(double size, DynamicColor colour, QWidget* parent = nullptr);

    // Draws the mark `size` wide centred on the point.
    static void paint(QPainter& painter, QPointF centre, double size, const QColor& colour);
    // The soft white glow the mark stands on in dark appearance, so it lifts off a dark page:
    // a disc of white at 16 % fading out to the edge of the mark's square. Light draws nothing.
    static void paintGlow(QPainter& painter, QPointF centre, double size, bool dark);
    // The mark's silhouette in black, blurred by `blur`, on a square `size` wide with
    // ceil(blur) of room on every side, at a device pixel ratio: the image a shadow is drawn
    // from.
    static QImage shadowImage(double size, double blur, double devicePixelRatio);

    // Lays a shadow under the mark. The widget widens by the blur on both sides and grows
    // below by as much as the shadow reaches under the mark's square (`roomBelow`); the square
    // stays at the top, centred.
    void castShadow(const ShadowLayer& shadow);
    int roomBelow() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int roomBeside() const;

    double m_size;
    DynamicColor m_colour;
    std::optional<ShadowLayer> m_shadow;
    QImage m_shadowImage;
};

} // namespace vantora
