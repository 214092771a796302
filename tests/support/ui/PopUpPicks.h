#pragma once

#include <qnamespace.h>

namespace vantora {
class PopUpButton;
}

namespace vantora::test {

// Opens a pop-up button's menu with a key, as a user would, moves down `steps` items from the
// one shown and presses Return; false when the menu never showed.
bool pickByKeyboard(PopUpButton& button, Qt::Key opener, int steps);

} // namespace vantora::test
