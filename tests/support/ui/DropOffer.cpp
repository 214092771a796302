/*
 * Sends a widget a drag-enter event and then a drop event directly, both over the same links, and
 * copies what each event holds afterwards. The drop is sent even when the enter was refused, so
 * the two answers can be checked apart.
 */
#include "support/ui/DropOffer.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace vantora::test {

DropTaken offerDrop(QWidget& target, const QList<QUrl>& urls, Qt::DropActions possible,
                    Qt::KeyboardModifiers modifiers) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = target.rect().center();
    DropTaken taken;
    QDragEnterEvent enter(middle, possible, &data, Qt::LeftButton, modifiers);
    taken.proposed = enter.proposedAction();
    QCoreApplication::sendEvent(&target, &enter);
    taken.enterAccepted = enter.isAccepted();
    taken.enterAction = enter.dropAction();
    QDropEvent drop(QPointF(middle), possible, &data, Qt::LeftButton, modifiers);
    // Starts the drop as refused, so that acceptance can only come from its handling.
    drop.setAccepted(false);
    QCoreApplication::sendEvent(&target, &drop);
    taken.dropAccepted = drop.isAccepted();
    taken.dropAction = drop.dropAction();
    return taken;
}

} // namespace vantora::test
