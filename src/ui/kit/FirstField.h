#pragma once

class QWidget;

namespace vantora {

// Puts the keyboard focus in the first text field of a sheet that a person can type in (in the
// sheet's Tab order, shown and enabled), so typing starts there and not on a control above it.
// Returns whether it found one.
bool focusFirstField(QWidget* sheet);

} // namespace vantora
