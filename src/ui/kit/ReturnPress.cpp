/*
 * Turns a plain Return or Enter into one click; a held key's repeats and presses on a disabled
 * button are taken without clicking.
 */
#include "ui/kit/ReturnPress.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace vantora {

bool pressOnReturn(QAbstractButton& button, QKeyEvent& event) {
    // The keypad's Enter carries this modifier itself.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) ||
        modifiers != Qt::NoModifier) {
        return false;
    }
    event.accept();
    if (button.isEnabled() && !event.isAutoRepeat()) {
        button.click();
    }
    return true;
}

} // namespace vantora
