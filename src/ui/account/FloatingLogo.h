#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

class QTimer;

namespace vantora {

class MotionPreference;

// The welcome mark, drifting slowly up and down while it is on screen; it rests at its low
// point when the user asked for reduced motion, and stands still while its window is hidden or
// minimised. The mark and its soft shadow are painted here, the shadow blurred once, so each
// step of the drift repaints this small square and nothing around it.
class FloatingLogo : public QWidget {
    Q_OBJECT

public:
    FloatingLogo(int size, const MotionPreference* motion, QWidget* parent = nullptr);

    // The mark's vertical offset, in pixels, at a point of one 5.6-second cycle (0 to 1):
    // +3 at the start and the end, −4 half way, easing in and out each way.
    static double offsetAt(double progress);
    static constexpr int cycleMs = 5600;

    bool isFloating() const { return m_floating; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void place(double offset);
    // Moves the mark to where the drift has it now and sleeps until it next moves a pixel.
    void drift();
    const QImage& shadow(double devicePixelRatio);

    int m_size;
    const MotionPreference* m_motion;
    // The drift wakes only when the mark moves a device pixel, a few times a second, rather
    // than every frame as an animation would, so an idle window barely uses the processor.
    QTimer* m_drift;
    QElapsedTimer m_clock;
    bool m_floating = false;
    // The mark's top, in device pixels, as last drawn: the drift repaints only when it moves.
    int m_top = 0;
    // Between a show event and the next hide event: on screen.
    bool m_seen = false;
    QImage m_shadow;
};

} // namespace vantora
