#pragma once

#include <optional>

#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

class MotionPreference;

// The parts of a whole side by side, each in its colour, on a capsule track. Changed counts
// slide the widths with the standard spring (a short ease under reduced motion); a part that
// comes or goes grows from or shrinks to nothing.
class SegmentedBar : public QWidget {
    Q_OBJECT

public:
    struct Segment {
        qint64 value = 0;
        DynamicColor colour;
    };

    SegmentedBar(QList<Segment> segments, std::optional<qint64> total, double height,
                 const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    void setSegments(QList<Segment> segments, std::optional<qint64> total);
    QSize sizeHint() const override;
    const QVariantAnimation* widthAnimation() const { return &m_animation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> targetWidths() const;

    QList<Segment> m_segments;
    std::optional<qint64> m_total;
    double m_height;
    const MotionPreference* m_motion;
    QList<double> m_fromWidths;
    QVariantAnimation m_animation;
};

} // namespace vantora
