#pragma once

#include <QWidget>

namespace vantora {

class MotionPreference;

// The placeholder of a bar chart: blocks of a wavy height standing on a hairline baseline.
class SkeletonChart : public QWidget {
    Q_OBJECT

public:
    SkeletonChart(int bars, double height, const MotionPreference* motion = nullptr,
                  QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_bars;
};

} // namespace vantora
