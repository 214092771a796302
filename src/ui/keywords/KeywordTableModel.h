#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QUuid>

#include "ui/keywords/KeywordCellTexts.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordLine.h"

namespace vantora {

// The lines of a run's keywords table under one header row per group, group by group in their
// order, lines in the run's row order. Sorting and filtering are the proxy's; this model keeps
// every line and the numbers they sort by, so a sort never reads a store.
class KeywordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        IsHeaderRole = Qt::UserRole + 1,
        GroupRole,
        IdRole,
        HelpRole,
    };
    // Switches the tick of a search; the run's results hold the ticks.
    using TickSetter = std::function<void(const QUuid& id, bool ticked)>;

    explicit KeywordTableModel(QObject* parent = nullptr);

    // Replaces the lines. The same searches in the same order only update their cells, so the
    // view keeps its selection and scroll position while figures arrive.
    void setLines(QList<KeywordLine> lines);
    const QList<KeywordLine>& lines() const { return m_lines; }
    void setTickSetter(TickSetter setter) { m_setTick = std::move(setter); }
    // How far the stores' fills have come, for the help texts of cells still loading.
    void setFillProgress(const KeywordFillProgress& progress) { m_progress = progress; }

    bool isHeader(int row) const { return m_entries[row].line < 0; }
    UseIn groupOf(int row) const { return m_entries[row].group; }
    // The line of a row that is not a header.
    const KeywordLine& lineAt(int row) const { return m_lines[m_entries[row].line]; }
    // The number a row sorts by in the column; header rows have none.
    double sortNumber(int row, KeywordColumn column) const;
    // The rows of the group headers, in order.
    const QList<int>& headerRows() const { return m_headerRows; }
    // The row of a search, -1 when it has none.
    int rowOf(const QUuid& id) const { return m_rowOfId.value(id, -1); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Entry {
        UseIn group = UseIn::title;
        int line = -1;
    };
    void rebuildEntries();
    void computeSortNumbers();

    QList<KeywordLine> m_lines;
    QList<Entry> m_entries;
    QList<int> m_headerRows;
    QHash<QUuid, int> m_rowOfId;
    // Per line: the numbers of every column, the search column holding the text's place in
    // code-point order.
    QList<std::array<double, allKeywordColumns.size()>> m_sortNumbers;
    TickSetter m_setTick;
    KeywordFillProgress m_progress;
};

// The group's heading help text and look.
QString keywordGroupInfo(UseIn group);
QString keywordGroupSymbol(UseIn group);

} // namespace vantora
