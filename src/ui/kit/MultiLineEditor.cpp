#include "ui/kit/MultiLineEditor.h"

#include <QKeyEvent>

namespace vantora {

MultiLineEditor::MultiLineEditor(QWidget* parent)
    : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
}

void MultiLineEditor::keyPressEvent(QKeyEvent* event) {
    // Plain Tab and Shift+Tab have moved focus before this; with Ctrl they arrive here, and the
    // text would take them as a tab character.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::AltModifier) == 0) {
        event->accept();
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) != 0;
        focusNextPrevChild(!back);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace vantora
