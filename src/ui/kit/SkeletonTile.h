#pragma once

#include <QWidget>

namespace vantora {

class MotionPreference;

// The placeholder of a metric tile: three blocks on a well.
class SkeletonTile : public QWidget {
    Q_OBJECT

public:
    explicit SkeletonTile(const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
