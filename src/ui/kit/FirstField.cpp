/*
 * Walks the focus chain from a sheet and gives focus to the first widget inside it that passes
 * every test for typing, or returns false after one lap.
 */
#include "ui/kit/FirstField.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vantora {

namespace {

bool firstFieldTakesText(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        return !rich->isReadOnly();
    }
    return qobject_cast<QAbstractSpinBox*>(widget) != nullptr;
}

} // namespace

bool focusFirstField(QWidget* sheet) {
    if (sheet == nullptr) {
        return false;
    }
    // The Tab order is a ring through the whole window; one lap from the sheet finds its first.
    for (QWidget* widget = sheet->nextInFocusChain(); widget != nullptr && widget != sheet;
         widget = widget->nextInFocusChain()) {
        // The chain also passes widgets outside the sheet, hence the ancestry test. Visibility and
        // enabling are judged relative to the sheet, so a field counts even before the sheet
        // itself is shown.
        if (!sheet->isAncestorOf(widget) || !firstFieldTakesText(widget) ||
            !widget->isVisibleTo(sheet) || !widget->isEnabledTo(sheet) ||
            (widget->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        widget->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

} // namespace vantora
