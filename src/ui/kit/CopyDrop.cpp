/*
 * Sets the drop action before a plain accept(), since acceptProposedAction() could bring back a
 * proposed move.
 */
#include "ui/kit/CopyDrop.h"

#include <QDropEvent>

namespace vantora {

bool acceptAsCopy(QDropEvent& event) {
    if (!event.possibleActions().testFlag(Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

} // namespace vantora
