#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace vantora {

class MotionPreference;

// One capsule per step: the current one wide in the accent, finished ones faded, later ones
// grey. A change of step moves the wide dot over with the standard spring (at once under reduced
// motion), the old dot narrowing as the new one widens.
class PageDots : public QWidget {
    Q_OBJECT

public:
    PageDots(int count, QWidget* parent = nullptr);

    void setMotionPreference(const MotionPreference* motion) { m_motion = motion; }
    void setCurrent(int current);
    int current() const { return m_current; }
    // "Step 3 of 6".
    static QString label(int current, int count);
    // The width of the dot at the index.
    static int dotWidth(int index, int current);
    // The fill of the dot at the index.
    static QColor dotColour(int index, int current, bool dark);
    // The move from the step before, while it runs (0 at the old step, 1 at the new).
    QVariantAnimation& move() { return m_move; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    int m_current = 0;
    int m_from = 0;
    const MotionPreference* m_motion = nullptr;
    QVariantAnimation m_move;
};

} // namespace vantora
