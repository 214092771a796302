/*
 * Sets up a label in the large body style that wraps and can be selected.
 */
#include "ui/kit/Lede.h"

#include "ui/kit/Palette.h"

namespace vantora {

Lede::Lede(const QString& text, QWidget* parent)
    : KitLabel(text, TextStyle::bodyLarge, Palette::textPrimary(), parent) {
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

} // namespace vantora
