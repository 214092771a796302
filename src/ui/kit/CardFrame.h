#pragma once

#include <QWidget>

class QVariantAnimation;

namespace vantora {

// The raised card that panels are built on: a surface-coloured rounded rectangle with a
// hairline border and, in light mode, a soft shadow. A card that lifts rises a pixel and deepens
// its shadow under the pointer. The shadow is painted inside the widget, in margins kept round
// the card in both modes so that switching appearance never moves the layout.
class CardFrame : public QWidget {
    Q_OBJECT

public:
    explicit CardFrame(int padding = 20, QWidget* parent = nullptr);

    static constexpr double radius = 14;
    static QMargins shadowMargins();

    void setLifts(bool lifts);
    void setReduceMotion(bool reduced) { m_reduceMotion = reduced; }
    bool raised() const { return m_lifts && m_hovering; }
    // The card's own rectangle, without the shadow margins.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    bool m_lifts = false;
    bool m_hovering = false;
    bool m_reduceMotion = false;
    double m_lift = 0;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace vantora
