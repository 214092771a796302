/*
 * Feeds the size hints of a layout's shown items to FlowGeometry, which breaks them into lines,
 * and answers Qt's layout queries from the result. Height for width, the size hint and the final
 * placement start from the same filtered items and sizes, so the height promised for a width is
 * the height the placed lines take.
 */
#include "ui/kit/FlowLayout.h"

#include <cmath>

#include "ui/kit/FlowGeometry.h"

namespace vantora {

FlowLayout::FlowLayout(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent),
      m_spacing(spacing),
      m_lineSpacing(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // The layout owns its items, though deleting an item that wraps a widget leaves the widget to
    // its parent.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // From here the caller owns the item; an index out of range gives null, which tells a loop
    // that empties the layout to stop.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QLayoutItem*> FlowLayout::shownItems() const {
    // A hidden widget is no part of the flow: it takes neither room nor a gap beside it.
    QList<QLayoutItem*> shown;
    shown.reserve(m_items.size());
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            shown.append(item);
        }
    }
    return shown;
}

QList<QSizeF> FlowLayout::itemSizes(const QList<QLayoutItem*>& items) {
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    for (const QLayoutItem* item : items) {
        sizes.append(QSizeF(item->sizeHint()));
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const QSizeF size = FlowGeometry::size(itemSizes(shownItems()), m_spacing, m_lineSpacing,
                                           double(width - m.left() - m.right()));
    // Rounded up, so a fractional height such as 41.5 gets 42 pixels rather than losing its last
    // part.
    return static_cast<int>(std::ceil(size.height())) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const QSizeF size =
        FlowGeometry::size(itemSizes(shownItems()), m_spacing, m_lineSpacing, std::nullopt);
    return QSize(static_cast<int>(std::ceil(size.width())),
                 static_cast<int>(std::ceil(size.height()))) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const {
    QSize widest;
    for (const QLayoutItem* item : shownItems()) {
        // Only the largest single item counts in each direction, since the lines can wrap down to
        // one item each.
        widest = widest.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return widest + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRectF bounds = QRectF(rect).marginsRemoved(QMarginsF(contentsMargins()));
    const QList<QLayoutItem*> shown = shownItems();
    const QList<QSizeF> sizes = itemSizes(shown);
    const QList<QPointF> positions =
        FlowGeometry::positions(sizes, m_spacing, m_lineSpacing, bounds);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The three lists run index for index, so all must come from the one call to shownItems.
        shown[i]->setGeometry(QRect(positions[i].toPoint(), sizes[i].toSize()));
    }
}

} // namespace vantora
