#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

class MotionPreference;

// The decorative glass disc of empty states: a glassy circle with a symbol (or the product
// mark) in the tint, and on request a faint beam of the tint turning around it.
class GlassOrb : public QWidget {
    Q_OBJECT

public:
    GlassOrb(double size, QString symbol, DynamicColor tint, bool sweeps,
             const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    // The drop shadow's blur radius and downward offset for an orb of this size.
    static double shadowBlur(double size) { return 0.14 * size; }
    static double shadowOffset(double size) { return 0.08 * size; }
    static double symbolSize(double size) { return 0.42 * size; }

    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_size;
    QString m_symbol;
    DynamicColor m_tint;
    bool m_sweeps;
    const MotionPreference* m_motion;
    QVariantAnimation m_turn;
};

} // namespace vantora
