/*
 * Makes only a card's direct child widgets let mouse events through; children added later need
 * another call.
 */
#include "ui/account/ClickThrough.h"

#include <QWidget>

namespace vantora {

void passClicksToCard(QWidget* card) {
    for (QObject* child : card->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
}

} // namespace vantora
