/*
 * Makes labels, updates their text and empties layouts for widgets that are redrawn in place.
 */
#include "ui/plan/PlanBits.h"

#include <QLayout>
#include <QWidget>

#include "ui/kit/KitLabel.h"
#include "ui/kit/TextStyle.h"

namespace vantora::PlanBits {

KitLabel* label(const QString& text, int pixelSize, QFont::Weight weight, DynamicColor colour,
                bool wraps) {
    auto* made = new KitLabel(text, TextStyle::body, std::move(colour));
    made->setPixelFont(pixelSize, weight);
    made->setWordWrap(wraps);
    return made;
}

void setText(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

void clear(QLayout* layout) {
    // takeAt hands the item over, so it must be deleted here. Widgets are hidden at once because
    // deleteLater leaves them alive until the event loop runs; a nested layout is emptied first,
    // since deleting it would leave its widgets behind.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

} // namespace vantora::PlanBits
