#pragma once

class QDropEvent;

namespace vantora {

// Takes a drag or a drop as a copy of what is dragged, never as a move: a file manager that is
// told a file was moved deletes it, and a dropped key file may be its owner's only copy. The
// event is accepted as a copy when its source allows one, and ignored otherwise; returns
// whether it was accepted. Drag enter and move events are drop events too.
bool acceptAsCopy(QDropEvent& event);

} // namespace vantora
