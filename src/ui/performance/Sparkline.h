#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A small line of values over a fading area that rises from the least value, scaled to its own
// minimum and maximum, in a metric card. Fewer than two values draw nothing and take no room.
class Sparkline : public QWidget {
    Q_OBJECT

public:
    Sparkline(QList<double> values, int width, int height, DynamicColor colour,
              QWidget* parent = nullptr);

    // Where each value stands in a box of that size: the minimum on the bottom edge, the
    // maximum on the top. A series without spread lies on the middle line; values that are not
    // finite count as the minimum, so no point is ever NaN.
    static QList<QPointF> points(const QList<double>& values, double width, double height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
    int m_width;
    int m_height;
    DynamicColor m_colour;
};

} // namespace vantora
