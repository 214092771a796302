#pragma once

class QWidget;

namespace vantora {

// Has assistive technology pass over a decoration as a whole: no role, nothing to read, nothing
// on screen and no focus, even for a widget assistive technology has already asked about.
void hideFromAccessibility(QWidget& widget);

} // namespace vantora
