/*
 * Computes two short motions as functions of time and plays one of them on a widget. shakeOffset
 * and tickPopScale keep no state and return the resting value outside their range. shakeWidget
 * feeds eased progress from a temporary animation into shakeOffset and moves the widget about the
 * position it had at the start.
 */
#include "ui/kit/MotionEffects.h"

#include <cmath>
#include <numbers>

#include <QVariantAnimation>
#include <QWidget>

#include "ui/kit/Motion.h"

namespace vantora {

double shakeOffset(double t, double travel, double oscillations) {
    if (!std::isfinite(t) || t <= 0 || t >= 1) {
        return 0;
    }
    // With travel 8 and 3 oscillations, t = 1/12 is the first peak: 8 * 1 * 11/12 is about 7.33,
    // which shakeWidget rounds to 7 pixels.
    return travel * std::sin(2 * std::numbers::pi * oscillations * t) * (1 - t);
}

double tickPopScale(double seconds) {
    if (!(seconds > 0) || seconds >= tickPopDuration) {
        return 1.0;
    }
    constexpr double squash = 0.06;
    constexpr double rise = 0.12;
    if (seconds < squash) {
        // Cubic ease between 1 and 0.9.
        const double u = seconds / squash;
        const double eased = u * u * (3 - 2 * u);
        return 1.0 + (0.9 - 1.0) * eased;
    }
    const auto springTo = [](double from, double to, double elapsed) {
        return from + (to - from) * springProgress(elapsed, 0.25, 0.85);
    };
    if (seconds < squash + rise) {
        return springTo(0.9, 1.05, seconds - squash);
    }
    // The rise is cut off after 0.12 s wherever its spring has got to, so the last phase starts
    // from that value, not from 1.05, and the scale does not jump.
    const double riseEnd = springTo(0.9, 1.05, rise);
    const double elapsed = seconds - squash - rise;
    const double remaining = tickPopDuration - squash - rise;
    // The last keyframe must land exactly on 1, so the spring's residue is faded out.
    const double value = springTo(riseEnd, 1.0, elapsed);
    const double landing = elapsed / remaining;
    // Halfway through this phase a quarter of the remaining distance to 1 is removed, and at the
    // end all of it.
    return value + (1.0 - value) * landing * landing;
}

void shakeWidget(QWidget* widget, bool reduceMotion) {
    if (!widget || reduceMotion) {
        return;
    }
    const QPoint rest = widget->pos();
    auto* shake = new QVariantAnimation(widget);
    shake->setStartValue(0.0);
    shake->setEndValue(1.0);
    shake->setDuration(450);
    shake->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(shake, &QVariantAnimation::valueChanged, widget,
                     [widget, rest](const QVariant& t) {
                         widget->move(rest + QPoint(int(std::lround(shakeOffset(t.toDouble(), 8, 3))), 0));
                     });
    QObject::connect(shake, &QVariantAnimation::finished, widget, [widget, rest] { widget->move(rest); });
    // The animation deletes itself when it stops, or goes with the widget, its parent, if that is
    // destroyed first.
    shake->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace vantora
