#include "ui/kit/TabOrderByPlace.h"

#include <algorithm>

#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

namespace vantora {

namespace {

// Where the widget is laid out inside the root, leaving out the offset of any scroll area's
// content between them.
QRect placeIn(const QWidget& widget, const QWidget& root) {
    QPoint at;
    for (const QWidget* each = &widget; each != nullptr && each != &root;
         each = each->parentWidget()) {
        const QWidget* parent = each->parentWidget();
        const auto* area =
            parent != nullptr ? qobject_cast<const QScrollArea*>(parent->parentWidget()) : nullptr;
        if (area == nullptr || area->widget() != each) {
            at += each->pos();
        }
    }
    return {at, widget.size()};
}

struct Stop {
    QWidget* widget;
    QRect place;
};

} // namespace

void orderTabStopsByPlace(QWidget& root) {
    QList<Stop> stops;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr &&
            widget->isEnabled() && widget->isVisibleTo(&root) && widget->window() == root.window()) {
            stops.append({widget, placeIn(*widget, root)});
        }
    }
    if (stops.size() < 2) {
        return;
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.place.top() < b.place.top();
    });
    // Lines from the top: a stop starts a new line once its top lies below the line's first
    // stop by more than half the smaller of the two heights.
    QList<QList<Stop>> lines;
    for (const Stop& stop : stops) {
        if (!lines.isEmpty()) {
            const Stop& first = lines.last().first();
            const int reach = std::min(first.place.height(), stop.place.height()) / 2;
            if (stop.place.top() - first.place.top() <= reach) {
                lines.last().append(stop);
                continue;
            }
        }
        lines.append({stop});
    }
    QWidget* previous = nullptr;
    for (QList<Stop>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Stop& a, const Stop& b) {
            return a.place.left() < b.place.left();
        });
        for (const Stop& stop : line) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, stop.widget);
            }
            previous = stop.widget;
        }
    }
}

} // namespace vantora
