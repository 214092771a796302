#include "ui/kit/TabOrderByPlace.h"

#include <algorithm>

#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QSplitter>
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

// A Tab stop, or a split view's panes as one block of stops already in order.
struct Stop {
    QList<QWidget*> widgets;
    QRect place;
};

bool isTabStop(const QWidget& widget, const QWidget& root) {
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && widget.focusProxy() == nullptr &&
           widget.isEnabled() && widget.isVisibleTo(&root) && widget.window() == root.window();
}

QList<QWidget*> orderedStops(QWidget& block, const QWidget& root, bool withBlock);

void gatherStops(QWidget& parent, const QWidget& root, QList<Stop>& stops) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || !widget->isVisibleTo(&root)) {
            continue;
        }
        if (auto* split = qobject_cast<QSplitter*>(widget)) {
            // A split view's panes are read whole, one after the other, rather than line by line
            // across them: all of a table, then all of the inspector beside it.
            QList<QWidget*> panes;
            for (int index = 0; index < split->count(); ++index) {
                if (split->widget(index)->isVisibleTo(&root)) {
                    panes.append(split->widget(index));
                }
            }
            std::stable_sort(panes.begin(), panes.end(), [&](QWidget* a, QWidget* b) {
                return split->orientation() == Qt::Horizontal ? a->x() < b->x() : a->y() < b->y();
            });
            QList<QWidget*> inside;
            for (QWidget* pane : panes) {
                inside.append(orderedStops(*pane, root, true));
            }
            if (!inside.isEmpty()) {
                stops.append({inside, placeIn(*split, root)});
            }
            continue;
        }
        if (isTabStop(*widget, root)) {
            stops.append({{widget}, placeIn(*widget, root)});
        }
        gatherStops(*widget, root, stops);
    }
}

// The stops inside `block` (and the block itself, if asked and it is one) in reading order.
QList<QWidget*> orderedStops(QWidget& block, const QWidget& root, bool withBlock) {
    QList<Stop> stops;
    if (withBlock && isTabStop(block, root)) {
        stops.append({{&block}, placeIn(block, root)});
    }
    gatherStops(block, root, stops);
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
    QList<QWidget*> ordered;
    for (QList<Stop>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Stop& a, const Stop& b) {
            return a.place.left() < b.place.left();
        });
        for (const Stop& stop : line) {
            ordered.append(stop.widgets);
        }
    }
    return ordered;
}

} // namespace

void orderTabStopsByPlace(QWidget& root) {
    const QList<QWidget*> ordered = orderedStops(root, root, false);
    for (qsizetype index = 1; index < ordered.size(); ++index) {
        QWidget::setTabOrder(ordered[index - 1], ordered[index]);
    }
}

} // namespace vantora
