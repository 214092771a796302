#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A value against a maximum: a thin capsule growing from the trailing edge.
class InlineBar : public QWidget {
    Q_OBJECT

public:
    InlineBar(double value, double max, double width, DynamicColor colour,
              QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
    double m_max;
    double m_width;
    DynamicColor m_colour;
};

} // namespace vantora
