#pragma once

#include <QWidget>

class QVariantAnimation;

namespace vantora {

// A row that tints itself while the pointer is over it, fading the tint in and out.
class RowHoverFrame : public QWidget {
    Q_OBJECT

public:
    explicit RowHoverFrame(double radius, QWidget* parent = nullptr);

    void setReduceMotion(bool reduced) { m_reduceMotion = reduced; }
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double m_radius;
    bool m_hovering = false;
    bool m_reduceMotion = false;
    double m_strength = 0;
    QVariantAnimation* m_animation;
};

} // namespace vantora
