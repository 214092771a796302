#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    DynamicColor m_colour;
};

} // namespace vantora
