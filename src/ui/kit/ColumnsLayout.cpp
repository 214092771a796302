/*
 * Lays a row's items out against a fixed list of columns, pairing item and column by index.
 * columnWidths() divides the available width, cellOffset() places each cell within its column, and
 * setGeometry() combines the two. The size hints pair items the same way, so an item without a
 * column adds nothing to the height.
 */
#include "ui/kit/ColumnsLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QWidget>

namespace vantora {

ColumnsLayout::ColumnsLayout(QList<Column> columns, double spacing, QWidget* parent)
    : QLayout(parent)
    , m_columns(std::move(columns))
    , m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

ColumnsLayout::~ColumnsLayout() {
    // The items belong to the layout and QLayout does not delete them. Deleting an item that wraps
    // a widget leaves the widget to its parent.
    qDeleteAll(m_items);
}

QList<double> ColumnsLayout::columnWidths(const QList<Column>& columns, double available,
                                          double spacing) {
    const qsizetype n = columns.size();
    const double gaps = n > 0 ? double(n - 1) : 0.0;
    QList<double> base;
    double fillingMinimum = 0;
    int filling = 0;
    for (const Column& column : columns) {
        base.append(column.fills ? 0.0 : column.width);
        if (column.fills) {
            fillingMinimum += column.minWidth;
            ++filling;
        }
    }
    const auto sum = [](const QList<double>& values) {
        double total = 0;
        for (double value : values) {
            total += value;
        }
        return total;
    };
    // Example: fixed columns of 100 (minimum 60) and 50 (minimum 40), a filling one of minimum 80,
    // spacing 10 and 210 available. The overflow is 80 + 20 + 150 - 210 = 40 against a slack of
    // 50, so the share is 0.8. The fixed columns become 68 and 42, and the filling one gets 80.
    const double overflow = fillingMinimum + spacing * gaps + sum(base) - available;
    if (overflow > 0) {
        QList<double> slack;
        for (const Column& column : columns) {
            slack.append(column.fills ? 0.0 : column.width - column.minWidth);
        }
        const double totalSlack = sum(slack);
        // Without slack there is nothing to shrink, and the division would be by zero. Capping the
        // share at 1 stops the columns at their minimums, even if the row still overflows.
        if (totalSlack > 0) {
            const double share = std::min(overflow, totalSlack) / totalSlack;
            for (qsizetype i = 0; i < n; ++i) {
                base[i] -= share * slack[i];
            }
        }
    }
    const double left = std::max(0.0, available - sum(base) - spacing * gaps);
    // The divisor is at least 1 because a row may have no filling column; the result is then
    // unused.
    const double each = left / std::max(1, filling);
    QList<double> widths;
    for (qsizetype i = 0; i < n; ++i) {
        widths.append(columns[i].fills ? each : base[i]);
    }
    return widths;
}

double ColumnsLayout::idealWidth(const QList<Column>& columns, double spacing) {
    double total = columns.isEmpty() ? 0 : spacing * double(columns.size() - 1);
    for (const Column& column : columns) {
        // A filling column whose width was left at 0 still counts with its minimum.
        total += std::max(column.width, column.minWidth);
    }
    return total;
}

double ColumnsLayout::cellOffset(double columnWidth, double naturalWidth,
                                 Qt::Alignment alignment) {
    // In a column of 100, a cell of 60 starts at 40 when right-aligned and at 20 when centred.
    const double room = columnWidth - naturalWidth;
    if (alignment & Qt::AlignRight) {
        return std::max(0.0, room);
    }
    if (alignment & Qt::AlignHCenter) {
        return std::max(0.0, room / 2);
    }
    return 0;
}

void ColumnsLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* ColumnsLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* ColumnsLayout::takeAt(int index) {
    // The item leaves the list, so the destructor no longer deletes it and the caller owns it.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ColumnsLayout::count() const {
    return int(m_items.size());
}

QSize ColumnsLayout::sizeHint() const {
    int height = 0;
    const qsizetype paired = std::min(m_items.size(), m_columns.size());
    for (qsizetype i = 0; i < paired; ++i) {
        height = std::max(height, m_items[i]->sizeHint().height());
    }
    return {int(std::ceil(idealWidth(m_columns, m_spacing))), height};
}

QSize ColumnsLayout::minimumSize() const {
    // The zero width lets a parent squeeze the row below its ideal width; setGeometry() then
    // shrinks the columns.
    return {0, sizeHint().height()};
}

void ColumnsLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QList<double> widths = columnWidths(m_columns, rect.width(), m_spacing);
    double x = rect.left();
    const qsizetype paired = std::min(m_items.size(), widths.size());
    for (qsizetype i = 0; i < paired; ++i) {
        QLayoutItem* item = m_items[i];
        // A cell that wants to grow takes its whole column; others keep their natural width,
        // and one wider than its column starts at the column's left edge and overflows.
        const bool grows = item->expandingDirections() & Qt::Horizontal;
        const double natural = grows ? widths[i] : double(item->sizeHint().width());
        const double offset = cellOffset(widths[i], natural, m_columns[i].alignment);
        const int cellHeight = std::min(rect.height(), item->sizeHint().height());
        const int y = rect.top() + (rect.height() - cellHeight) / 2;
        // Rounding happens only here while x stays fractional, so rounding errors do not add up
        // along the row.
        item->setGeometry(QRect(int(std::lround(x + offset)), y, int(std::lround(natural)),
                                cellHeight));
        x += widths[i] + m_spacing;
    }
    // Cells beyond the last column have no place in the row.
    for (qsizetype i = paired; i < m_items.size(); ++i) {
        // Spacers and nested layouts have no widget to hide.
        if (QWidget* widget = m_items[i]->widget()) {
            widget->hide();
        }
    }
}

} // namespace vantora
