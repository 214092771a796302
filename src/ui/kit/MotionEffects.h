#pragma once

class QWidget;

namespace vantora {

// Sideways displacement of a shaking view at progress t (0 to 1): `oscillations` full swings
// whose amplitude falls linearly from `travel` to rest.
double shakeOffset(double t, double travel, double oscillations);

// Scale of a ticked box `seconds` into its pop: down to 0.9, springing past 1 to 1.05, settling
// on 1 after 0.34 s.
double tickPopScale(double seconds);

inline constexpr double tickPopDuration = 0.34;

// Shakes a widget sideways to say an entry was refused: 8 pixels, three swings, an ease-out of
// 0.45 s. Decorative, so nothing moves under reduced motion.
void shakeWidget(QWidget* widget, bool reduceMotion);

} // namespace vantora
