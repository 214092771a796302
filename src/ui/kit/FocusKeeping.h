#pragma once

class QWidget;

namespace vantora {

// Keeps the keyboard focus in a page while it rebuilds a part of itself. When `leaving` holds
// the focus, `keeper` (the part's place on the page) takes it before `leaving` is hidden, which
// would otherwise send it on to the next control of the window, often far off in the sidebar.
// At the next turn of the event loop, once the part is built again, the control of the same
// kind and name inside `keeper` takes it back, if there is one.
void keepFocusThroughRebuild(QWidget& leaving, QWidget& keeper);

} // namespace vantora
