#pragma once

class QAbstractButton;
class QKeyEvent;

namespace vantora {

// Presses the button for Return or Enter without modifiers, as a desktop button does for the
// keyboard (Space it already takes), and says whether the key was one of them. A button calls
// it first from its key handler and passes on any other key.
bool pressOnReturn(QAbstractButton& button, QKeyEvent& event);

} // namespace vantora
