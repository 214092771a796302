#pragma once

#include <QString>

class QWidget;

namespace vantora {

class PillButton;

// The look every toolbar action shares: a prominent action is a capsule filled with the accent
// colour, a plain one an unfilled capsule without tint.
PillButton* toolbarActionButton(const QString& title, const QString& symbol, bool prominent,
                                QWidget* parent);
// Whether the symbol has a drawing here; buttons leave out symbols that have none.
bool canDrawSymbol(const QString& symbol);
void setButtonSymbol(PillButton* button, const QString& symbol);
// Shows the button's icon alone, or its icon and title side by side; the title stays the
// button's accessible name either way.
void setToolbarLabelIconOnly(PillButton* button, const QString& symbol, bool iconOnly);

} // namespace vantora
