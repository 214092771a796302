/*
 * Turns an on/off hover state into an amount between 0 and 1. A change of state starts the
 * animation, whose steps are passed on as changed(), and the owner reads the amount when it
 * repaints.
 */
#include "ui/kit/HoverFade.h"

#include <algorithm>

#include "platform/MotionPreference.h"
#include "ui/kit/Motion.h"

namespace vantora {

HoverFade::HoverFade(QObject* parent)
    : QObject(parent) {
    connect(&m_fade, &QVariantAnimation::valueChanged, this, &HoverFade::changed);
}

void HoverFade::setHovering(bool hovering) {
    if (m_hovering == hovering) {
        return;
    }
    m_hovering = hovering;
    // A fade caught midway turns back from where it stands: leaving at 0.4 runs from 0.4 to 0
    // instead of jumping to 1 first.
    const double from = m_fade.state() == QAbstractAnimation::Running
                            ? m_fade.currentValue().toDouble()
                            : (hovering ? 0.0 : 1.0);
    runMotion(m_fade, from, hovering ? 1.0 : 0.0,
              Motion::forHover(m_motion != nullptr && m_motion->reduced()));
    emit changed();
}

double HoverFade::amount() const {
    if (m_fade.state() == QAbstractAnimation::Running) {
        // Keeps a spring that overshoots its end from pushing blended colours out of range.
        return std::clamp(m_fade.currentValue().toDouble(), 0.0, 1.0);
    }
    return m_hovering ? 1.0 : 0.0;
}

QColor HoverFade::blend(const QColor& from, const QColor& to, double t) {
    const auto mix = [t](float a, float b) {
        return float(a + (b - a) * t);
    };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace vantora
