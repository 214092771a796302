/*
 * Builds compact toolbar buttons and decides how their symbol and title are shown. Both functions
 * that set a symbol first ask whether it can be drawn, so an unknown name does not reach the
 * button.
 */
#include "ui/apppage/ToolbarAction.h"

#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

PillButton* toolbarActionButton(const QString& title, const QString& symbol, bool prominent,
                                QWidget* parent) {
    auto* button = new PillButton(title, prominent ? PillButton::Kind::prominent
                                                   : PillButton::Kind::secondary,
                                  parent);
    button->setCompact(true);
    // Set apart from the visible title, so the name remains when the button shows its icon alone.
    button->setAccessibleName(title);
    setButtonSymbol(button, symbol);
    return button;
}

bool canDrawSymbol(const QString& symbol) {
    return !symbol.isEmpty() && (SymbolProvider::has(symbol) || isKnownSymbol(symbol));
}

// Leaves the button as it was when the symbol has no drawing; it does not remove an earlier
// symbol.
void setButtonSymbol(PillButton* button, const QString& symbol) {
    if (canDrawSymbol(symbol)) {
        button->setSymbol(symbol, false);
    }
}

void setToolbarLabelIconOnly(PillButton* button, const QString& symbol, bool iconOnly) {
    // Without a drawing for the symbol the title stays, so the button never shows empty.
    if (!canDrawSymbol(symbol)) {
        button->setSymbol(QString(), false);
    } else {
        button->setSymbol(symbol, iconOnly);
    }
    // The button's width differs with and without its title, so the layout is told to measure it
    // again.
    button->updateGeometry();
}

} // namespace vantora
