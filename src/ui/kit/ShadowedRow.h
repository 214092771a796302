#pragma once

#include <QWidget>

#include "ui/kit/SurfacePainting.h"

namespace vantora {

// A row of rounded tiles, each casting a soft shadow into the row's padding: the tiles paint
// only inside their own rounded shape, so the row paints the shadow behind each shown child.
class ShadowedRow : public QWidget {
    Q_OBJECT

public:
    ShadowedRow(double radius, ShadowLayer shadow, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    ShadowLayer m_shadow;
};

} // namespace vantora
