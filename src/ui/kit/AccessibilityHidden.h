#pragma once

class QWidget;

namespace vantora {

// Has assistive technology pass over a decoration as a whole: no role, nothing to read, nothing
// on screen and no focus. Call it before anything asks about the widget, which keeps the first
// answer it is given.
void hideFromAccessibility(QWidget& widget);

} // namespace vantora
