#pragma once

class QWidget;

namespace vantora {

// Tells assistive technology that a plain widget shown as a window of its own is a window: a
// screen reader announces it and lists it among the program's windows, where by its class alone
// it would read as an unnamed piece of some other window.
void setAccessibleWindow(QWidget& window);

} // namespace vantora
