#pragma once

class QLayout;

namespace vantora {

// Empties a layout that is rebuilt from its data: its widgets go at the next event-loop turn
// (a signal being delivered to one of them may still be running) and its inner layouts now.
void clearLayout(QLayout* layout);

} // namespace vantora
