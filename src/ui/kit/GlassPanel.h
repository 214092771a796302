#pragma once

#include <QWidget>

namespace vantora {

// A translucent panel with a rim light and an edge, optionally casting a shadow. The shadow is
// painted inside the widget, in margins kept round the panel.
class GlassPanel : public QWidget {
    Q_OBJECT

public:
    GlassPanel(double radius, bool shadow, QWidget* parent = nullptr);

    static QMargins shadowMargins();
    QRectF panelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    bool m_shadow;
};

} // namespace vantora
