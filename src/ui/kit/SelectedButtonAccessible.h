#pragma once

class QAbstractButton;

namespace vantora {

// Tells assistive technology that a button in a list of choices is the chosen one: the button
// reads as a selectable button, selected while `selected` holds; later calls change the state.
void setAccessibleSelected(QAbstractButton& button, bool selected);

} // namespace vantora
