#pragma once

class QWidget;

namespace vantora {

// Takes a widget a view no longer shows off the screen now and deletes it at the next turn of
// the event loop. The widget, or one inside it, may be the one whose event or signal led here
// (a double-click that opens another page, a button that rebuilds its row), and Qt goes on
// using it once the handler returns, so it is never deleted at once. Focus inside it stays with
// its parent. nullptr is ignored.
void discardWidget(QWidget* widget);

} // namespace vantora
