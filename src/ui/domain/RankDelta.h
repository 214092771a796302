#pragma once

#include <optional>

#include <QVariantAnimation>
#include <QWidget>

namespace vantora {

// Places gained or lost: a triangle and the number in green or orange, optionally on a tinted
// capsule. Nothing, and no room taken, for no change. A new change takes over from the old one:
// it rises in from below (a gain) or drops in from above (a loss) while the old one fades out;
// under reduced motion both only fade.
class RankDelta : public QWidget {
    Q_OBJECT

public:
    RankDelta(qint64 change, bool capsule, QWidget* parent = nullptr);

    qint64 change() const { return m_change; }
    void setChange(qint64 change, bool reduceMotion);
    bool isChanging() const { return m_transition.state() == QAbstractAnimation::Running; }
    // Holds the change-over from `leaving` at a progress from 0 to 1, for a delta drawn into a
    // table cell, which cannot run an animation of its own: the table's owner runs it.
    void holdChangeOver(qint64 leaving, double progress, bool moves);

    // How far below its place (negative: above) the arriving change is drawn, in pixels, at a
    // progress from 0 to 1 of the change-over.
    static double arrivalOffset(qint64 change, double progress, bool moves);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize sizeFor(qint64 change) const;
    void paintChange(QPainter& painter, qint64 change, double opacity, double offset);
    double progress() const;

    qint64 m_change;
    bool m_capsule;
    std::optional<qint64> m_leaving;
    bool m_moves = false;
    std::optional<double> m_heldProgress;
    QVariantAnimation m_transition;
};

} // namespace vantora
