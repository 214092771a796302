#pragma once

class QWidget;

namespace vantora {

// Has assistive technology pass over a decoration as a whole: no role, nothing to read, nothing
// on screen and no focus, even for a widget assistive technology has already asked about.
void hideFromAccessibility(QWidget& widget);
// Gives a hidden widget back to assistive technology, asked about afresh.
void revealToAccessibility(QWidget& widget);
bool isHiddenFromAccessibility(const QWidget& widget);

} // namespace vantora
