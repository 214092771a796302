#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace vantora {

class MotionPreference;
class VantoraMark;

// The welcome mark, drifting slowly up and down while it is on screen; it rests at its low
// point when the user asked for reduced motion.
class FloatingLogo : public QWidget {
    Q_OBJECT

public:
    FloatingLogo(int size, const MotionPreference* motion, QWidget* parent = nullptr);

    // The mark's vertical offset, in pixels, at a point of one 5.6-second cycle (0 to 1):
    // +3 at the start and the end, −4 half way, easing in and out each way.
    static double offsetAt(double progress);
    static constexpr int cycleMs = 5600;

    bool isFloating() const { return m_drift.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(double offset);

    int m_size;
    const MotionPreference* m_motion;
    VantoraMark* m_mark;
    QVariantAnimation m_drift;
};

} // namespace vantora
