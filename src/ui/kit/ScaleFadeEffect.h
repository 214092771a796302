#pragma once

#include <QGraphicsEffect>

namespace vantora {

// Draws a widget scaled about its centre and faded, for a widget that comes or goes by growing
// into place while it appears. At scale 1 and opacity 1 it draws the widget as it is.
class ScaleFadeEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit ScaleFadeEffect(QObject* parent = nullptr);

    double scale() const { return m_scale; }
    double opacity() const { return m_opacity; }
    void setScale(double scale);
    void setOpacity(double opacity);

protected:
    void draw(QPainter* painter) override;

private:
    double m_scale = 1;
    double m_opacity = 1;
};

} // namespace vantora
