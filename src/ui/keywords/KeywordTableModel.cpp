#include "ui/keywords/KeywordTableModel.h"

#include <algorithm>
#include <numeric>

#include <QElapsedTimer>

#include "platform/Async.h"
#include "platform/TextForms.h"
#include "ui/kit/PlainText.h"

namespace vantora {

KeywordTableModel::KeywordTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void KeywordTableModel::setRows(QList<KeywordRow> rows, LineBuilder build) {
    m_figures = {};
    takeRows(std::move(rows), std::move(build));
}

void KeywordTableModel::setRows(QList<KeywordRow> rows, FigureReader figures) {
    m_figures = std::move(figures);
    takeRows(std::move(rows), {});
}

void KeywordTableModel::takeRows(QList<KeywordRow> rows, LineBuilder build) {
    m_build = std::move(build);
    bool sameSearches = rows.size() == m_rows.size();
    for (qsizetype index = 0; sameSearches && index < rows.size(); ++index) {
        sameSearches =
            rows.at(index).id == m_rows.at(index).id &&
            keywordGroup(rows.at(index).placement) == keywordGroup(m_rows.at(index).placement);
    }
    if (sameSearches && rows == m_rows) {
        // The same rows read again: keep the new copy, so that its owner sees it shared here.
        m_rows = std::move(rows);
        refreshLines();
        return;
    }
    if (sameSearches) {
        replaceRows(std::move(rows));
        if (!m_entries.isEmpty()) {
            emit dataChanged(index(0, 0), index(int(m_entries.size()) - 1, columnCount() - 1));
        }
        return;
    }
    beginResetModel();
    replaceRows(std::move(rows));
    rebuildEntries();
    endResetModel();
}

void KeywordTableModel::setLines(const QList<KeywordLine>& lines) {
    QList<KeywordRow> rows;
    rows.reserve(lines.size());
    QHash<QUuid, KeywordLine> made;
    made.reserve(lines.size());
    for (const KeywordLine& line : lines) {
        rows.append(line.row);
        made.insert(line.row.id, line);
    }
    setRows(std::move(rows), [made](const KeywordRow& row) {
        KeywordLine line = made.value(row.id, KeywordLine{.row = row});
        line.row = row;
        return line;
    });
}

void KeywordTableModel::replaceRows(QList<KeywordRow> rows) {
    m_rows = std::move(rows);
    // A pointer a row: a run's rows make no more than a few hundred kilobytes of slots, of
    // which a window fills a few dozen.
    m_lines.clear();
    m_lines.resize(size_t(m_rows.size()));
    m_placeInOrder.assign(size_t(m_rows.size()), {});
    m_madeOrder.clear();
    m_foldedTexts.reset();
    forgetSortNumbers(false);
    if (m_pass) {
        // A sort waiting for the numbers waits for those of the new rows.
        m_pass = NumberPass{m_pass->column, SortNumbers(m_rows.size()), 0, false};
        m_readingAside = false;
        scheduleSlice();
    }
}

const QStringList& KeywordTableModel::foldedTexts() const {
    if (!m_foldedTexts) {
        QStringList texts;
        texts.reserve(m_rows.size());
        for (const KeywordRow& row : m_rows) {
            texts.append(row.text.toCaseFolded());
        }
        m_foldedTexts = std::move(texts);
    }
    return *m_foldedTexts;
}

void KeywordTableModel::refreshLines() {
    if (!m_build && !m_figures) {
        return;
    }
    // Indices in m_rows of the rows to redraw.
    std::vector<int> changed;
    // With figures read apart, only the lines on screen are made again: a line off screen is
    // forgotten and made afresh when it is next shown, so a refresh costs a screen's worth of
    // reads however far the user has scrolled.
    std::vector<bool> shown;
    if (m_figures && m_shownRows) {
        shown.assign(m_lines.size(), false);
        for (const int row : m_shownRows()) {
            if (row >= 0 && row < m_entries.size() && m_entries[row].line >= 0) {
                shown[size_t(m_entries[row].line)] = true;
            }
        }
    }
    // Only the made lines are visited, not a slot for each of a large run's rows: a store's
    // news comes many times a second while a fill runs. The order is copied, as lines go from it.
    const std::vector<int> madeLines(m_madeOrder.begin(), m_madeOrder.end());
    for (const int madeLine : madeLines) {
        const auto index = size_t(madeLine);
        std::unique_ptr<KeywordLine>& made = m_lines[index];
        if (!made) {
            continue;
        }
        if (!shown.empty()) {
            if (!shown[index]) {
                forgetLine(index);
                continue;
            }
        }
        const KeywordRow& row = m_rows.at(qsizetype(index));
        if (!m_figures) {
            KeywordLine fresh = m_build(row);
            if (!(fresh == *made)) {
                *made = std::move(fresh);
                changed.push_back(int(index));
            }
            continue;
        }
        KeywordLine fresh = m_figures(row, qsizetype(index), std::nullopt);
        // The made line's row is set aside while the figures are compared, so that it is
        // neither copied nor compared field by field.
        KeywordRow kept = std::move(made->row);
        made->row = KeywordRow();
        if (!(fresh == *made)) {
            *made = std::move(fresh);
            changed.push_back(int(index));
        }
        made->row = std::move(kept);
    }
    refreshNumbers(changed);
    if (changed.empty()) {
        return;
    }
    std::vector<int> rows;
    rows.reserve(changed.size());
    for (const int index : changed) {
        rows.push_back(m_entryOfLine[index]);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // A sorting proxy looks again at every row of a changed range: the lines on screen of a
    // sorted table lie far apart, so each run of neighbouring rows is told apart, unless
    // the runs are so many that one range costs less.
    constexpr size_t mostRuns = 64;
    std::vector<std::pair<int, int>> runs;
    for (const int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row) {
            runs.back().second = row;
        } else {
            runs.emplace_back(row, row);
        }
    }
    if (runs.size() > mostRuns) {
        runs = {{rows.front(), rows.back()}};
    }
    for (const auto& [first, last] : runs) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
}

void KeywordTableModel::refreshNumbers(std::vector<int>& changed) {
    if (!m_figures) {
        // Every line a sort read is made and was compared above.
        if (!changed.empty()) {
            forgetSortNumbers(true);
        }
        return;
    }
    // Rows whose line is not made have only their sort numbers to compare: those of the
    // column sorted by last are read again, and a row whose number moved is redrawn so that the
    // sort places it again. Other columns' numbers are read again when a sort next asks.
    // The column as a plain number, -1 for none.
    const int sorted = m_lastSorted && keywordColumnReadsStores(*m_lastSorted) &&
                               m_sortNumbers[size_t(*m_lastSorted)]
                           ? int(*m_lastSorted)
                           : -1;
    if (sorted >= 0 && readsInSlices(KeywordColumn(sorted))) {
        // The sort keeps its numbers until the fresh ones are read, a slice per turn; the rows
        // on screen show their new figures meanwhile.
        if (m_pass && int(m_pass->column) == sorted) {
            m_pass->again = true;
        } else {
            m_pass = NumberPass{KeywordColumn(sorted), SortNumbers(m_rows.size()), 0, false};
            m_readingAside = false;
            scheduleSlice();
        }
    } else if (sorted >= 0) {
        SortNumbers fresh = storeNumbers(KeywordColumn(sorted), true);
        SortNumbers& kept = *m_sortNumbers[size_t(sorted)];
        for (qsizetype index = 0; index < fresh.size(); ++index) {
            if (fresh[index] != kept[index]) {
                changed.push_back(int(index));
            }
        }
        kept = std::move(fresh);
    }
    for (const KeywordColumn column : allKeywordColumns) {
        if (keywordColumnReadsStores(column) && int(column) != sorted) {
            m_sortNumbers[size_t(column)].reset();
        }
    }
    if (m_pass && int(m_pass->column) != sorted) {
        // Numbers read so far for another column may be out of date: read them from the start.
        m_pass->numbers = SortNumbers(m_rows.size());
        m_pass->next = 0;
        m_readingAside = false;
        scheduleSlice();
    }
    if (!changed.empty()) {
        ++m_sortGeneration;
    }
}

void KeywordTableModel::forgetDistantLines() const {
    // The order runs from the line asked for least lately to the one just asked for, so the
    // line a caller is about to be handed is the last that could go. A line on screen is asked
    // for at every paint, so those forgotten are far from it and no cell shows them.
    while (qsizetype(m_madeOrder.size()) > keptLines) {
        forgetLine(size_t(m_madeOrder.front()));
    }
}

void KeywordTableModel::forgetLine(size_t index) const {
    m_madeOrder.erase(m_placeInOrder[index]);
    m_placeInOrder[index] = {};
    m_lines[index].reset();
}

QList<KeywordLine> KeywordTableModel::lines() const {
    QList<KeywordLine> all;
    all.reserve(m_rows.size());
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        if (const std::unique_ptr<KeywordLine>& made = m_lines[size_t(index)]) {
            all.append(*made);
        } else {
            all.append(makeLine(int(index)));
        }
    }
    return all;
}

KeywordLine KeywordTableModel::makeLine(int index) const {
    if (m_figures) {
        KeywordLine made = m_figures(m_rows.at(index), index, std::nullopt);
        made.row = m_rows.at(index);
        return made;
    }
    return m_build ? m_build(m_rows.at(index)) : KeywordLine{.row = m_rows.at(index)};
}

const KeywordLine& KeywordTableModel::line(int index) const {
    std::unique_ptr<KeywordLine>& made = m_lines[size_t(index)];
    std::list<int>::iterator& place = m_placeInOrder[size_t(index)];
    if (made) {
        m_madeOrder.splice(m_madeOrder.end(), m_madeOrder, place);
        return *made;
    }
    made = std::make_unique<KeywordLine>(makeLine(index));
    place = m_madeOrder.insert(m_madeOrder.end(), index);
    if (m_figures) {
        // Lines built from the row alone are all kept: a sort's numbers compare them.
        forgetDistantLines();
    }
    return *made;
}

void KeywordTableModel::rebuildEntries() {
    m_entries.clear();
    m_headerRows.clear();
    m_rowOfId.reset();
    m_entries.reserve(m_rows.size() + qsizetype(allUseInCases.size()));
    m_entryOfLine.resize(m_rows.size());
    // Each row's group once, rather than once per group.
    QList<UseIn> groups;
    groups.reserve(m_rows.size());
    for (const KeywordRow& row : std::as_const(m_rows)) {
        groups.append(keywordGroup(row.placement));
    }
    for (const UseIn group : allUseInCases) {
        bool headed = false;
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            if (groups[index] != group) {
                continue;
            }
            if (!headed) {
                m_headerRows.append(int(m_entries.size()));
                m_entries.append({group, -1});
                headed = true;
            }
            m_entryOfLine[index] = int(m_entries.size());
            m_entries.append({group, int(index)});
        }
    }
}

int KeywordTableModel::rowOf(const QUuid& id) const {
    if (!m_rowOfId) {
        QHash<QUuid, int> rows;
        rows.reserve(m_rows.size());
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            rows.insert(m_rows.at(index).id, m_entryOfLine[index]);
        }
        m_rowOfId = std::move(rows);
    }
    return m_rowOfId->value(id, -1);
}

void KeywordTableModel::forgetSortNumbers(bool storeColumnsOnly) {
    ++m_sortGeneration;
    for (const KeywordColumn column : allKeywordColumns) {
        if (!storeColumnsOnly || keywordColumnReadsStores(column)) {
            m_sortNumbers[size_t(column)].reset();
        }
    }
}

KeywordTableModel::SortNumbers KeywordTableModel::storeNumbers(KeywordColumn column,
                                                               bool madeAreCurrent) const {
    SortNumbers numbers(m_rows.size());
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        if (madeAreCurrent && m_lines[size_t(index)]) {
            numbers[index] = keywordSortNumber(*m_lines[size_t(index)], column);
            continue;
        }
        numbers[index] = m_figures
                             ? keywordSortNumber(m_figures(m_rows.at(index), index, column), column)
                                   : keywordSortNumber(line(int(index)), column);
    }
    return numbers;
}

const KeywordTableModel::SortNumbers& KeywordTableModel::sortNumbers(KeywordColumn column) const {
    m_lastSorted = column;
    std::optional<SortNumbers>& kept = m_sortNumbers[size_t(column)];
    if (kept) {
        return *kept;
    }
    if (readsInSlices(column)) {
        // Asked by a sort the proxy makes of itself (new rows under a sort by this column):
        // the rows keep their order until the numbers are read, then the sort is made again.
        makeSortNumbers(column);
        m_unread.fill(0, m_rows.size());
        return m_unread;
    }
    SortNumbers numbers(m_rows.size());
    if (column == KeywordColumn::search) {
        numbers = searchOrder(m_rows);
    } else if (keywordColumnReadsStores(column)) {
        numbers = storeNumbers(column, false);
    } else {
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            numbers[index] = keywordRowSortNumber(m_rows.at(index), column);
        }
    }
    kept = std::move(numbers);
    return *kept;
}

QList<double> KeywordTableModel::searchOrder(const QList<KeywordRow>& rows) {
    // Plain text order is code-point order; ranking the texts once keeps each comparison of a
    // sort to one number.
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&rows](int a, int b) {
        return TextForms::codePointLess(rows.at(a).text, rows.at(b).text);
    });
    QList<double> numbers(rows.size());
    for (qsizetype place = 0; place < order.size(); ++place) {
        numbers[order[place]] = double(place);
    }
    return numbers;
}

void KeywordTableModel::takeSortNumbers(KeywordColumn column, const QList<KeywordRow>& madeFor,
                                        QList<double> numbers) {
    std::optional<SortNumbers>& kept = m_sortNumbers[size_t(column)];
    if (kept || keywordColumnReadsStores(column) || numbers.size() != m_rows.size() ||
        madeFor.size() != m_rows.size() || madeFor.constData() != m_rows.constData()) {
        return;
    }
    // No sort used numbers of this column since the rows came, so no order kept is out of date.
    kept = std::move(numbers);
}

bool KeywordTableModel::readsInSlices(KeywordColumn column) const {
    return m_figures && keywordColumnReadsStores(column) && m_rows.size() > sliceRows;
}

void KeywordTableModel::setFiguresReady(bool ready) {
    m_figuresReady = ready;
    if (ready && m_pass) {
        scheduleSlice();
    }
}

bool KeywordTableModel::sortNumbersMade(KeywordColumn column) const {
    return m_sortNumbers[size_t(column)].has_value() || !readsInSlices(column);
}

void KeywordTableModel::makeSortNumbers(KeywordColumn column) const {
    if (m_pass && m_pass->column == column) {
        return;
    }
    // The latest sort asked for wins; numbers half read for another column are dropped.
    m_pass = NumberPass{column, SortNumbers(m_rows.size()), 0, false};
    m_readingAside = false;
    scheduleSlice();
}

void KeywordTableModel::scheduleSlice() const {
    if (m_aside && m_pass) {
        // Read aside, the keys the stores know the rows by are made there too.
        if (m_readingAside) {
            return;
        }
        m_readingAside = true;
        auto* self = const_cast<KeywordTableModel*>(this);
        fireAndForget(takeAside(QPointer<KeywordTableModel>(self), m_aside(m_rows, m_pass->column),
                                ++m_asidePass));
        return;
    }
    if (m_sliceQueued || !m_figuresReady) {
        return;
    }
    m_sliceQueued = true;
    auto* self = const_cast<KeywordTableModel*>(this);
    QMetaObject::invokeMethod(self, [self] { self->readSlice(); }, Qt::QueuedConnection);
}

void KeywordTableModel::readSlice() {
    m_sliceQueued = false;
    if (!m_figures) {
        m_pass.reset();
        return;
    }
    if (!m_pass || !m_figuresReady) {
        return;
    }
    NumberPass& pass = *m_pass;
    if (pass.next < m_rows.size()) {
        // A column's figures cost from a microsecond a row to several, and more on a busy
        // machine: a slice ends by the clock, a quarter of a frame.
        QElapsedTimer clock;
        clock.start();
        constexpr qsizetype rowsBetweenLooks = 64;
        qsizetype index = pass.next;
        while (index < m_rows.size() && (index - pass.next < rowsBetweenLooks ||
                                         (index - pass.next) % rowsBetweenLooks != 0 ||
                                         clock.nsecsElapsed() < sliceNanoseconds)) {
            pass.numbers[index] =
                keywordSortNumber(m_figures(m_rows.at(index), index, pass.column), pass.column);
            ++index;
        }
        pass.next = index;
        // The sort waiting for the numbers takes a turn of its own, never one with a slice.
        scheduleSlice();
        return;
    }
    endPass();
}

QCoro::Task<void> KeywordTableModel::takeAside(QPointer<KeywordTableModel> model,
                                               QCoro::Task<QList<double>> reading, quint64 pass) {
    QList<double> numbers = co_await std::move(reading);
    if (model.isNull() || model->m_asidePass != pass || !model->m_pass) {
        co_return;
    }
    model->m_readingAside = false;
    if (numbers.size() != model->m_rows.size()) {
        co_return;
    }
    model->m_pass->numbers = std::move(numbers);
    model->m_pass->next = model->m_rows.size();
    model->endPass();
}

void KeywordTableModel::endPass() {
    NumberPass& pass = *m_pass;
    const KeywordColumn column = pass.column;
    std::optional<SortNumbers>& kept = m_sortNumbers[size_t(column)];
    const bool moved = !kept || *kept != pass.numbers;
    kept = std::move(pass.numbers);
    if (pass.again) {
        m_pass = NumberPass{column, SortNumbers(m_rows.size()), 0, false};
        m_readingAside = false;
        scheduleSlice();
    } else {
        m_pass.reset();
    }
    if (moved) {
        ++m_sortGeneration;
    }
    emit sortNumbersReady(column, moved);
}

double KeywordTableModel::sortNumber(int row, KeywordColumn column) const {
    const int line = m_entries[row].line;
    return line < 0 ? 0 : sortNumbers(column)[line];
}

int KeywordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

int KeywordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(allKeywordColumns.size());
}

QVariant KeywordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const Entry& entry = m_entries[index.row()];
    const auto column = KeywordColumn(index.column());
    if (role == IsHeaderRole) {
        return entry.line < 0;
    }
    if (role == GroupRole) {
        return int(entry.group);
    }
    if (entry.line < 0) {
        if (role == Qt::DisplayRole && column == KeywordColumn::search) {
            return rawValue(entry.group);
        }
        if (role == Qt::ToolTipRole) {
            return keywordGroupInfo(entry.group);
        }
        return {};
    }
    // What the row alone answers needs no line.
    const KeywordRow& row = m_rows.at(entry.line);
    switch (role) {
    case IdRole:
        return row.id;
    case Qt::DisplayRole:
        return column == KeywordColumn::search ? QVariant(row.text) : QVariant();
    case Qt::CheckStateRole:
        if (column == KeywordColumn::tick) {
            return row.selected ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::AccessibleTextRole:
        return keywordCellSpoken(line(entry.line), column);
    case Qt::ToolTipRole:
        return PlainText::toolTip(keywordCellHelp(line(entry.line), column, m_progress));
    case HelpRole:
        return keywordCellHelp(line(entry.line), column, m_progress);
    default:
        return {};
    }
}

bool KeywordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() ||
        KeywordColumn(index.column()) != KeywordColumn::tick || isHeader(index.row()) ||
        !m_ticksEditable) {
        return false;
    }
    const bool ticked = value.toInt() == Qt::Checked;
    const int line = m_entries[index.row()].line;
    emit tickToggled(m_rows.at(line).id, ticked);
    // The line shows the new tick at once; the next rebuild reads it back from the run.
    m_rows[line].selected = ticked;
    if (const std::unique_ptr<KeywordLine>& made = m_lines[size_t(line)]) {
        made->row.selected = ticked;
    }
    if (std::optional<SortNumbers>& ticks = m_sortNumbers[size_t(KeywordColumn::tick)]) {
        (*ticks)[line] = ticked ? 1 : 0;
    }
    ++m_sortGeneration;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags KeywordTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (isHeader(index.row())) {
        return Qt::ItemIsEnabled;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (KeywordColumn(index.column()) == KeywordColumn::tick && m_ticksEditable) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant KeywordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return keywordColumnTitle(KeywordColumn(section));
    }
    if (role == Qt::TextAlignmentRole) {
        // Titles stand over the cells' leading edge, as the cells align.
        return int((KeywordColumn(section) == KeywordColumn::tick ? Qt::AlignHCenter : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    }
    if (role == Qt::AccessibleTextRole && KeywordColumn(section) == KeywordColumn::tick) {
        return QStringLiteral("Ticked");
    }
    return {};
}

QString keywordGroupInfo(UseIn group) {
    switch (group) {
    case UseIn::title:
        return QStringLiteral("Category words. They weigh most in the title and subtitle; the "
                              "Plan tab places them.");
    case UseIn::keywordField:
        return QStringLiteral(
            "Specific needs. Their words belong in the 100-character keyword field.");
    case UseIn::consider:
        return QStringLiteral("Middling fit. Tick the ones that truly describe your app.");
    case UseIn::weakFit:
        return QStringLiteral("Unlikely to bring the right people, or worth few characters. "
                              "Tick one if you disagree.");
    }
    return {};
}

QString keywordGroupSymbol(UseIn group) {
    switch (group) {
    case UseIn::title:
        return QStringLiteral("textformat");
    case UseIn::keywordField:
        return QStringLiteral("key");
    case UseIn::consider:
        return QStringLiteral("questionmark.circle");
    case UseIn::weakFit:
        return QStringLiteral("minus.circle");
    }
    return {};
}

} // namespace vantora
