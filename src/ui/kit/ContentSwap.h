#pragma once

class QLayout;
class QWidget;

namespace vantora {

// Puts `next` in the layout in place of `current`. The old content is deleted later, since it
// may be the sender of the click that led here.
void swapContent(QLayout& layout, QWidget*& current, QWidget* next);

} // namespace vantora
