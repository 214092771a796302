/*
 * Turns motion tokens into settings for a QVariantAnimation. A spring's settling time becomes the
 * duration, and its closed-form curve, stretched over that time, becomes the easing function; an
 * ease-in-out uses its own duration and Qt's quadratic curve. runMotion applies both and restarts
 * the animation, while the Motion accessors hand out shared constant tokens.
 */
#include "ui/kit/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QVariantAnimation>

namespace vantora {
namespace {

// Both springs share one damping fraction, and a spring's curve over its own settling time
// depends only on that fraction, so one normalised curve serves both.
constexpr double sharedDamping = 0.85;

// QEasingCurve takes a plain function pointer, which can carry no token, so the damping must be a
// constant here. A spring token with another damping fraction would still get this curve.
qreal sharedSpringCurve(qreal progress) {
    // At the settling time the spring is close to its target but not on it, so the end is pinned
    // to exactly 1.
    if (progress >= 1.0) {
        return 1.0;
    }
    const double settle = springSettlingTime(1.0, sharedDamping);
    return springProgress(progress * settle, 1.0, sharedDamping);
}

} // namespace

double springSettlingTime(double response, double dampingFraction) {
    // The negated comparisons also catch NaN, which would pass a test for <= 0.
    if (!(response > 0) || !(dampingFraction > 0)) {
        return 0;
    }
    const double omega = 2 * std::numbers::pi / response;
    // Solves exp(-zeta * omega * t) = 1/1000 for t. A response of 0.35 with damping 0.85 gives
    // about 0.453 s, and 0.25 gives about 0.323 s.
    return std::log(1000.0) / (std::min(dampingFraction, 1.0) * omega);
}

double springProgress(double seconds, double response, double dampingFraction) {
    // Without a positive response the spring is at its target as soon as time has passed.
    if (!(response > 0) || !(seconds > 0)) {
        return seconds > 0 ? 1.0 : 0.0;
    }
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = dampingFraction;
    if (zeta >= 1.0) {
        // Critically damped (a stiffer fraction is treated the same: the kit never overdamps).
        return 1.0 - std::exp(-omega * seconds) * (1.0 + omega * seconds);
    }
    const double damped = omega * std::sqrt(1.0 - zeta * zeta);
    const double envelope = std::exp(-zeta * omega * seconds);
    return 1.0 - envelope * (std::cos(damped * seconds) +
                             zeta * omega / damped * std::sin(damped * seconds));
}

int MotionToken::durationMs() const {
    const double seconds =
        kind == Kind::spring ? springSettlingTime(response, dampingFraction) : duration;
    return int(std::lround(seconds * 1000.0));
}

QEasingCurve MotionToken::easingCurve() const {
    if (kind == Kind::easeInOut) {
        return QEasingCurve(QEasingCurve::InOutQuad);
    }
    QEasingCurve curve;
    curve.setCustomType(&sharedSpringCurve);
    return curve;
}

void runMotion(QVariantAnimation& animation, double from, double to, const MotionToken& token) {
    // Stopped first because start() does nothing on an animation that is already running.
    animation.stop();
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setDuration(token.durationMs());
    animation.setEasingCurve(token.easingCurve());
    animation.start();
}

const MotionToken& Motion::standard() {
    static const MotionToken token{MotionToken::Kind::spring, 0.35, sharedDamping, 0};
    return token;
}

const MotionToken& Motion::quick() {
    static const MotionToken token{MotionToken::Kind::spring, 0.25, sharedDamping, 0};
    return token;
}

const MotionToken& Motion::reduced() {
    static const MotionToken token{MotionToken::Kind::easeInOut, 0, 1, 0.15};
    return token;
}

const MotionToken& Motion::forStateChange(bool reduceMotion) {
    return reduceMotion ? reduced() : standard();
}

const MotionToken& Motion::forHover(bool reduceMotion) {
    return reduceMotion ? reduced() : quick();
}

} // namespace vantora
