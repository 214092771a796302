#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// An inset well: a rounded fill with a hairline border inside it and nothing else.
class WellFrame : public QWidget {
    Q_OBJECT

public:
    WellFrame(double radius, DynamicColor fill, DynamicColor stroke, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    DynamicColor m_fill;
    DynamicColor m_stroke;
};

} // namespace vantora
