#pragma once

class QWidget;

namespace vantora {

// Chains the Tab stops shown inside `root` in the order a person reads them: line by line from
// the top, and along each line from the left. Stops whose tops lie within half a stop's height
// of each other share a line. A split view's panes are blocks: each is read whole, in order,
// before the next. A page rebuilt in parts leaves its stops chained in the order
// they were made; this puts them back in the order they are seen. Places are taken as laid
// out, before any scrolling, so a page scrolled part way orders the same.
void orderTabStopsByPlace(QWidget& root);

} // namespace vantora
