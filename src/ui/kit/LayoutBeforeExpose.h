#pragma once

class QWidget;

namespace vantora {

// Lays out what waits to be laid out in the window before the window paints what the window
// system asks it to show, for as long as the window lives. Qt hands a posted layout request one
// level of widgets a turn, and the window system's request to paint can come between two
// levels: the page was then painted half laid out, laid out, and painted again in one turn.
void layOutBeforeExpose(QWidget& window);

// Lays out what waits to be laid out in the window before the window repaints what changed in
// it, for as long as the window lives: a change deep in nested widgets asks for their layouts a
// level a turn, and the window's repaint came between two levels, so one change was painted
// half laid out and then again for each level.
void layOutBeforeRepaint(QWidget& window);

// Hands out every layout request waiting now, and those they post, a level of nested layouts a
// pass, until a pass hands out none or a bound of passes is reached; says how many it handed out.
int layOutWaitingRequests();

} // namespace vantora
