#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

class QPainter;

namespace vantora {

// Rounds the corners of a panel that paints square ones, as if the panel were clipped to a
// rounded rectangle: laid over the panel, it draws over the corners what lies behind the panel,
// then a border inside the rounded edge. It takes no input. Clipping the panel itself would cut
// its corners without smoothing, and an effect would render the whole panel again whenever
// anything in it moves.
class RoundedClip : public QWidget {
    Q_OBJECT

public:
    // Paints what lies behind the panel, in the coordinates of the panel's parent.
    using Behind = std::function<void(QPainter&)>;

    RoundedClip(QWidget* panel, double radius, DynamicColor border, double borderWidth,
                Behind behind);

    double radius() const { return m_radius; }
    // Drawn again from what lies behind the panel: after that changed without the panel moving.
    void invalidate();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QImage& edge(double dpr, bool dark);

    double m_radius;
    DynamicColor m_border;
    double m_borderWidth;
    Behind m_behind;
    QImage m_edge;
    QRect m_edgeFor;
    bool m_edgeDark = false;
};

} // namespace vantora
