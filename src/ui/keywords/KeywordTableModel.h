#pragma once

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QPointer>
#include <QHash>
#include <QList>
#include <QUuid>

#include <qcorotask.h>

#include "ui/keywords/KeywordCellTexts.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordLine.h"

namespace vantora {

// The lines of a run's keywords table under one header row per group, group by group in their
// order, lines in the run's row order. Sorting and filtering are the proxy's. A run can hold
// tens of thousands of searches while a window shows a few dozen, so the model keeps the rows
// and joins a row with the stores only when something asks for its line; each column's sort
// numbers are worked out when a sort first needs them and kept until the figures change, so a
// sort never reads a store twice. In a table of more than sliceRows rows a column's numbers from
// the stores are read on a worker from a copy of the stores when the owner gives a way to
// (setNumbersAside), else a slice of rows per turn of the event loop, so no turn holds the
// window longer than a frame; a sort by that column waits for them, the latest sort asked for
// winning (see KeywordTableProxy).
class KeywordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        IsHeaderRole = Qt::UserRole + 1,
        GroupRole,
        IdRole,
        HelpRole,
    };
    explicit KeywordTableModel(QObject* parent = nullptr);

    // Joins one row with the stores as they are now.
    using LineBuilder = std::function<KeywordLine(const KeywordRow& row)>;
    // A row's figures from the stores as they are now, in a line without the row: all of them,
    // or with a column only those it sorts by (see KeywordLine::figures). `index` is the row's
    // place in the rows, the same for the same row until the rows are replaced.
    using FigureReader = std::function<KeywordLine(const KeywordRow& row, qsizetype index,
                                                   std::optional<KeywordColumn> only)>;

    // Replaces the rows, whose lines `build` makes when they are first wanted. The same
    // searches in the same order only update their cells, so the view keeps its selection and
    // scroll position while figures arrive.
    void setRows(QList<KeywordRow> rows, LineBuilder build);
    // The same with lines made from figures read apart from the row: a sort by a store's
    // figure then reads only that figure of each row and makes no line, and new figures are
    // compared without copying the rows.
    void setRows(QList<KeywordRow> rows, FigureReader figures);
    // The stores' figures changed: the lines made so far are made again (with the shown rows
    // given, only those on screen; the others are forgotten and made afresh when next shown),
    // and the cells whose line differs are redrawn, as are, with figures read apart, the rows
    // whose number in the column sorted by last moved.
    void refreshLines();
    // The rows of this model the view shows now, asked at each refresh.
    using ShownRows = std::function<QList<int>()>;
    void setShownRows(ShownRows shown) { m_shownRows = std::move(shown); }
    // Reads one column's number for each of the rows away from the window's thread, from a
    // copy of the stores taken when it is called; the same numbers FigureReader gives.
    using NumbersAside =
        std::function<QCoro::Task<QList<double>>(const QList<KeywordRow>& rows, KeywordColumn column)>;
    // Large tables read a column's figures from the stores aside when given this, rather than
    // in slices on the window's thread; the sort lands in one layout change once they are read.
    void setNumbersAside(NumbersAside aside) { m_aside = std::move(aside); }
    // Tables of more rows than this read a column's figures in slices of about
    // sliceNanoseconds each, one per turn of the event loop; smaller ones read them at once.
    static constexpr qsizetype sliceRows = 2000;
    static constexpr qint64 sliceNanoseconds = 4'000'000;
    // Whether the figures can be read for a sort: the view says no while the rows' keys in the
    // stores are still made on a worker, so that no sort makes them here. Read only in tables
    // of more than sliceRows rows.
    void setFiguresReady(bool ready);
    // Whether a sort by the column can be made now without reading the stores.
    bool sortNumbersMade(KeywordColumn column) const;
    // Has the column's numbers read, a slice per turn; sortNumbersReady follows.
    void makeSortNumbers(KeywordColumn column) const;
    // Whether numbers are being read.
    bool makingSortNumbers() const { return m_pass.has_value(); }
    // Each row's number in the search column: its text's place in code-point order. A plain
    // function of the rows, so that a worker can rank thousands of texts while the table shows.
    static QList<double> searchOrder(const QList<KeywordRow>& rows);
    // Keeps a column's numbers worked out elsewhere from the rows given, when they are still
    // this model's rows and no sort has worked the numbers out meanwhile; a column read from
    // the stores is never taken, as its figures may have moved since.
    void takeSortNumbers(KeywordColumn column, const QList<KeywordRow>& madeFor,
                         QList<double> numbers);
    // With figures read apart, how many made lines are kept: many screens' worth, those asked
    // for most lately. The rest are made afresh when next asked for, so that a table scrolled
    // through from end to end costs no more to refresh than a few screens.
    static constexpr qsizetype keptLines = 1000;
    static_assert(keptLines > 0, "the line just asked for is always kept");
    // Replaces the rows with lines already made.
    void setLines(const QList<KeywordLine>& lines);
    const QList<KeywordRow>& rows() const { return m_rows; }
    // Every line; those not made yet are made for the copy only and not kept.
    QList<KeywordLine> lines() const;
    // How far the stores' fills have come, for the help texts of cells still loading.
    void setFillProgress(const KeywordFillProgress& progress) { m_progress = progress; }

    bool isHeader(int row) const { return m_entries[row].line < 0; }
    UseIn groupOf(int row) const { return m_entries[row].group; }
    // The index in rows() of a row that is not a header, -1 for a header.
    int lineIndexOf(int row) const { return m_entries[row].line; }
    // The line of a row that is not a header.
    const KeywordLine& lineAt(int row) const { return line(m_entries[row].line); }
    // The number a row sorts by in the column; header rows have none.
    double sortNumber(int row, KeywordColumn column) const;
    // Each row of rows()'s number in the column, for a column whose numbers are made (see
    // sortNumbersMade); a copy shares them until they change.
    const QList<double>& madeSortNumbers(KeywordColumn column) const { return sortNumbers(column); }
    // Counts the changes of any row's sort numbers, so a sort can keep what it worked out.
    quint64 sortGeneration() const { return m_sortGeneration; }
    // The search text of each row, case-folded, for a filter to look in.
    const QStringList& foldedTexts() const;
    // The rows of the group headers, in order.
    const QList<int>& headerRows() const { return m_headerRows; }
    // The row of a search, -1 when it has none.
    int rowOf(const QUuid& id) const;

    // Whether the user may switch ticks in the table; off until the owner, which stores the
    // ticks it is told of, says so.
    void setTicksEditable(bool editable) { m_ticksEditable = editable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user switched the tick of a search; the run's results hold the ticks, so the owner
    // stores it.
    void tickToggled(const QUuid& id, bool ticked);
    // The column's numbers are made; `moved` when they differ from those a sort used before.
    void sortNumbersReady(vantora::KeywordColumn column, bool moved);

private:
    struct Entry {
        UseIn group = UseIn::title;
        int line = -1;
    };
    using SortNumbers = QList<double>;
    // A column's numbers being read a slice at a time.
    struct NumberPass {
        KeywordColumn column = KeywordColumn::fit;
        SortNumbers numbers;
        qsizetype next = 0;
        // The figures changed again meanwhile: read them once more when this pass ends.
        bool again = false;
    };

    void takeRows(QList<KeywordRow> rows, LineBuilder build);
    // The rows become the model's; their lines are made afresh when next wanted.
    void replaceRows(QList<KeywordRow> rows);
    const KeywordLine& line(int index) const;
    KeywordLine makeLine(int index) const;
    // Forgets the made lines beyond the keptLines asked for most lately.
    void forgetDistantLines() const;
    // Forgets one made line.
    void forgetLine(size_t index) const;
    void rebuildEntries();
    // After the made lines were compared: the sort numbers that may be out of date are read
    // again or forgotten, and the rows whose number moved join `changed`.
    void refreshNumbers(std::vector<int>& changed);
    // Each row's number in a column that reads the stores; from the made lines when they were
    // just made again.
    SortNumbers storeNumbers(KeywordColumn column, bool madeAreCurrent) const;
    const SortNumbers& sortNumbers(KeywordColumn column) const;
    // Whether the column's numbers are read in slices rather than at once.
    bool readsInSlices(KeywordColumn column) const;
    void scheduleSlice() const;
    void readSlice();
    // Keeps the numbers the pass read, and reads again when the figures moved meanwhile.
    void endPass();
    // Hands the numbers read aside to the model, if it is still there and the pass still the
    // latest one asked for.
    static QCoro::Task<void> takeAside(QPointer<KeywordTableModel> model,
                                       QCoro::Task<QList<double>> reading, quint64 pass);
    void forgetSortNumbers(bool storeColumnsOnly);

    QList<KeywordRow> m_rows;
    LineBuilder m_build;
    FigureReader m_figures;
    // Per row, its line once something asked for it.
    mutable std::vector<std::unique_ptr<KeywordLine>> m_lines;
    // The rows whose line is made, the one asked for least lately first, and per made row its
    // place in that order, so that an ask moves it to the back without a search.
    mutable std::list<int> m_madeOrder;
    mutable std::vector<std::list<int>::iterator> m_placeInOrder;
    QList<Entry> m_entries;
    QList<int> m_headerRows;
    // Each search's row, made when first asked: a table that arrives with nothing selected
    // needs none.
    mutable std::optional<QHash<QUuid, int>> m_rowOfId;
    // Per row of m_rows, its row in the model.
    QList<int> m_entryOfLine;
    mutable std::optional<QStringList> m_foldedTexts;
    quint64 m_sortGeneration = 0;
    // Per column, once a sort asked: each row's number, the search column holding the text's
    // place in code-point order.
    mutable std::array<std::optional<SortNumbers>, allKeywordColumns.size()> m_sortNumbers;
    // The column a sort last asked numbers for.
    mutable std::optional<KeywordColumn> m_lastSorted;
    // The numbers being read in slices, and whether a slice is queued.
    mutable std::optional<NumberPass> m_pass;
    mutable bool m_sliceQueued = false;
    NumbersAside m_aside;
    // Counts the passes started aside: an answer for any but the latest is dropped. Whether
    // the latest is still being read.
    mutable quint64 m_asidePass = 0;
    mutable bool m_readingAside = false;
    // What a sort by a column being read meanwhile sorts by: every row equal.
    mutable SortNumbers m_unread;
    bool m_figuresReady = true;
    bool m_ticksEditable = false;
    ShownRows m_shownRows;
    KeywordFillProgress m_progress;
};

// The group's heading help text and look.
QString keywordGroupInfo(UseIn group);
QString keywordGroupSymbol(UseIn group);

} // namespace vantora
