#pragma once

class QWidget;

namespace vantora {

// Brings a new widget in from transparent with the short ease-in-out; the effect is removed
// once it is fully shown, so the widget draws as plainly as any other afterwards. Fading stays
// under reduced motion, which turns movement into fades.
void fadeIn(QWidget* widget);

} // namespace vantora
