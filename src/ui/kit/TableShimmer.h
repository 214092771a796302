#pragma once

#include <optional>

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QVariantAnimation>

class QWidget;

namespace vantora {

class MotionPreference;

// The shine of the loading blocks a table's delegate paints in its cells, as a skeleton block's
// own: one band travelling across every block at once. It runs only while blocks are painted:
// a frame of the view that paints none stops it, so a table at rest costs nothing, and the
// first block painted again starts it. A frame repaints the blocks only once the band reached a
// step other than the one they were last repainted for. Under reduced motion the blocks stay
// still.
class TableShimmer : public QObject {
    Q_OBJECT

public:
    TableShimmer(QWidget* viewport, const MotionPreference* motion);

    // Called while painting a block in `cell` (the viewport's coordinates): where the band
    // stands now, from -1 to 1, or none for a still block.
    std::optional<double> phase(const QRect& cell);
    bool isShining() const { return m_shine.state() == QAbstractAnimation::Running; }
    // The cells painted with shining blocks since the shine's last frame (the viewport's
    // coordinates): what moves of itself in a picture of the table.
    const QRegion& shiningCells() const { return m_painted; }
    QVariantAnimation& animation() { return m_shine; }

private:
    void advance();

    QPointer<QWidget> m_viewport;
    const MotionPreference* m_motion;
    QVariantAnimation m_shine;
    // The cells painted with blocks since the last frame of the shine.
    QRegion m_painted;
    // The band's step the blocks were last repainted for, from the shine's start.
    int m_shownStep = 0;
};

} // namespace vantora
