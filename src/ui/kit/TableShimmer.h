#pragma once

#include <optional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QVariantAnimation>

class QAbstractScrollArea;
class QWidget;

namespace vantora {

class MotionPreference;

// The shine of the loading blocks a table's delegate paints in its cells, as a skeleton block's
// own: one band travelling across every block at once. It runs only while blocks are painted:
// a frame of the view that paints none stops it, so a table at rest costs nothing, and the
// first block painted again starts it. A frame repaints the blocks only once the band reached a
// step other than the one they were last repainted for. While the table scrolls, and for a
// moment after, the band holds still, so a scroll is not joined by repaints of the blocks; it
// goes on by itself once the scrolling stops. Under reduced motion the blocks stay still.
class TableShimmer : public QObject {
    Q_OBJECT

public:
    TableShimmer(QWidget* viewport, const MotionPreference* motion);

    // How long the band holds still after the table last scrolled.
    static constexpr int scrollHoldMs = 200;

    // Called while painting a block in `cell` (the viewport's coordinates): where the band
    // stands now, from -1 to 1, or none for a still block.
    std::optional<double> phase(const QRect& cell);
    bool isShining() const { return m_shine.state() == QAbstractAnimation::Running; }
    // Whether the band holds still for a scroll of the table.
    bool isHeld() const { return m_shine.state() == QAbstractAnimation::Paused; }
    // The cells painted with shining blocks since the shine's last frame (the viewport's
    // coordinates): what moves of itself in a picture of the table.
    const QRegion& shiningCells() const { return m_painted; }
    QVariantAnimation& animation() { return m_shine; }

private:
    void advance();
    // The table moved under its viewport: the band holds, and the cells told move with it.
    void scrolled();
    void holdEnded();
    // Where the table's first cell stands in the viewport, when the viewport is an item view's.
    std::optional<QPoint> origin() const;

    QPointer<QWidget> m_viewport;
    QPointer<QAbstractScrollArea> m_area;
    const MotionPreference* m_motion;
    QVariantAnimation m_shine;
    // The cells painted with blocks since the last frame of the shine.
    QRegion m_painted;
    // Where the first cell stood when the cells told were painted.
    std::optional<QPoint> m_paintedOrigin;
    // The band's step the blocks were last repainted for, from the shine's start.
    int m_shownStep = 0;
    QTimer m_hold;
};

} // namespace vantora
