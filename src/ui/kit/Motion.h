#pragma once

#include <QEasingCurve>

class QVariantAnimation;

namespace vantora {

// One of the kit's three animations: a critically-near damped spring or a short ease-in-out.
struct MotionToken {
    enum class Kind { spring, easeInOut };
    Kind kind = Kind::easeInOut;
    double response = 0;        // seconds for one undamped period of a spring
    double dampingFraction = 1; // 1 is critically damped
    double duration = 0;        // seconds an ease-in-out runs

    // How long an animation runs: a spring until it stays within 0.1 % of its target.
    int durationMs() const;
    QEasingCurve easingCurve() const;
};

class Motion {
public:
    static const MotionToken& standard();
    static const MotionToken& quick();
    static const MotionToken& reduced();

    // Changes of state and layout, and hover responses; under reduced motion both become the
    // short ease-in-out.
    static const MotionToken& forStateChange(bool reduceMotion);
    static const MotionToken& forHover(bool reduceMotion);
};

// Restarts an animation from `from` to `to` with a token's duration and curve.
void runMotion(QVariantAnimation& animation, double from, double to, const MotionToken& token);

// The displacement-free progress (0 at rest, 1 at the target) of a damped spring released
// from rest, `seconds` after release. Overshoots above 1 when under-damped.
double springProgress(double seconds, double response, double dampingFraction);

// Seconds until a spring's envelope falls below 0.1 % of its start.
double springSettlingTime(double response, double dampingFraction);

} // namespace vantora
