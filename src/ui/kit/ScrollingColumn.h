#pragma once

class QVBoxLayout;
class QWidget;

namespace vantora {

// Fills `page` edge to edge with a frameless scroll area whose one widget, a column as wide as
// the area, is laid out by the layout returned; the column (the layout's parentWidget()) is the
// parent of what goes in it. The caller sets the column's margins and spacing.
QVBoxLayout* addScrollingColumn(QWidget* page);

} // namespace vantora
