#include "ui/kit/FillingColumn.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace vantora {

FillingColumn::FillingColumn(QTableView& table, int column, int leastWidth)
    : QObject(&table)
    , m_table(table)
    , m_column(column)
    , m_least(leastWidth) {
    QHeaderView* header = table.horizontalHeader();
    // A stretched section stops at the header's least width, shared by every column; this one
    // keeps a least width of its own.
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    connect(header, &QHeaderView::sectionResized, this, [this](int section) {
        if (section != m_column && !m_fitting) {
            fit();
        }
    });
    connect(header, &QHeaderView::sectionCountChanged, this, &FillingColumn::fit);
    table.viewport()->installEventFilter(this);
    fit();
}

void FillingColumn::fit() {
    QHeaderView* header = m_table.horizontalHeader();
    if (m_column >= header->count()) {
        return;
    }
    int others = 0;
    for (int section = 0; section < header->count(); ++section) {
        if (section != m_column && !header->isSectionHidden(section)) {
            others += header->sectionSize(section);
        }
    }
    const int width = std::max(m_least, m_table.viewport()->width() - others);
    if (header->sectionSize(m_column) == width) {
        return;
    }
    m_fitting = true;
    header->resizeSection(m_column, width);
    m_fitting = false;
}

bool FillingColumn::eventFilter(QObject* watched, QEvent* event) {
    // While the table is being taken down its viewport still hears events; by then it is a
    // table no more, and nothing is fitted.
    if (event->type() == QEvent::Resize && qobject_cast<QTableView*>(parent()) != nullptr &&
        watched == m_table.viewport()) {
        fit();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantora
