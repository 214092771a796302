#pragma once

#include <QColor>
#include <QVariantAnimation>

namespace vantora {

class MotionPreference;

// How far a widget has faded into its hover look (0 at rest, 1 under the pointer), moving with
// the hover spring, or the short ease under reduced motion; tells of every step.
class HoverFade : public QObject {
    Q_OBJECT

public:
    explicit HoverFade(QObject* parent = nullptr);

    void setMotionPreference(const MotionPreference* motion) { m_motion = motion; }
    void setHovering(bool hovering);
    bool isHovering() const { return m_hovering; }
    double amount() const;

    // The colour a fraction `t` of the way from `from` to `to`, alpha included.
    static QColor blend(const QColor& from, const QColor& to, double t);

signals:
    // The amount moved, or the hover changed: the owner repaints.
    void changed();

private:
    const MotionPreference* m_motion = nullptr;
    bool m_hovering = false;
    QVariantAnimation m_fade;
};

} // namespace vantora
