#pragma once

class QAbstractButton;

namespace vantora {

// Tells assistive technology that a button in a list of choices is the chosen one: the button
// reads as a selectable button, selected while `selected` holds; later calls change the state.
void setAccessibleSelected(QAbstractButton& button, bool selected);

// Tells assistive technology that a button opens a menu: it reads as a menu button with a
// pop-up, whose press opens the menu.
void setAccessibleOpensMenu(QAbstractButton& button);

} // namespace vantora
