#include "ui/kit/HoverlessTableView.h"

#include <QAbstractItemModel>
#include <QScrollBar>

namespace vantora {

HoverlessTableView::HoverlessTableView(QWidget* parent)
    : QTableView(parent) {}

void HoverlessTableView::verticalScrollbarValueChanged(int value) {
    // A model that gives its rows in parts is still asked for more at the end.
    if (model() != nullptr && verticalScrollBar()->maximum() == value &&
        model()->canFetchMore(rootIndex())) {
        model()->fetchMore(rootIndex());
    }
}

} // namespace vantora
