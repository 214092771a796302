#pragma once

#include <optional>

#include <QVariantAnimation>
#include <QWidget>

class QPainter;

namespace vantora {

class MotionPreference;

// A rounded grey placeholder across which a lighter band travels while data loads; flat under
// reduced motion. Hidden from assistive technology.
class SkeletonBlock : public QWidget {
    Q_OBJECT

public:
    SkeletonBlock(std::optional<double> width, double height, double radius,
                  const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    bool isShining() const { return m_shine.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override;

    // Paints a block into a rectangle, its band where `phase` (-1 to 1) puts it, or still
    // without one; table delegates paint theirs with it.
    static void paint(QPainter& painter, const QRectF& box, double radius, const QPalette& palette,
                      std::optional<double> phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool reduced() const;

    std::optional<double> m_width;
    double m_height;
    double m_radius;
    const MotionPreference* m_motion;
    QVariantAnimation m_shine;
};

} // namespace vantora
