#include "ui/apppage/ToolbarAction.h"

#include "ui/kit/PillButton.h"

namespace vantora {

PillButton* toolbarActionButton(const QString& title, const QString& symbol, bool prominent,
                                QWidget* parent) {
    auto* button = new PillButton(title, prominent ? PillButton::Kind::prominent
                                                   : PillButton::Kind::secondary,
                                  parent);
    button->setCompact(true);
    button->setAccessibleName(title);
    if (!symbol.isEmpty()) {
        button->setSymbol(symbol, false);
    }
    return button;
}

void setToolbarLabelIconOnly(PillButton* button, const QString& symbol, bool iconOnly) {
    button->setSymbol(symbol, iconOnly);
    button->updateGeometry();
}

} // namespace vantora
