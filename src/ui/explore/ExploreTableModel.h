/*
 * Declares the table model that holds one State at a time and the column list derived from it.
 * Both change only in setState, so they stay in step, and the references from state() and
 * columns() show the new contents after the next call.
 */
#pragma once

#include <optional>

#include <QAbstractTableModel>

#include "model/ExploreResults.h"
#include "ui/explore/ExploreLine.h"

namespace vantora {

// The rows of an exploration's table and the columns its kind shows.
class ExploreTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { keep, search, rank, ownRank, popularity, difficulty, top, foundIn };
    struct State {
        QList<ExploreLine> lines;
        std::optional<ExploreResults::RankedFor> rankedFor;
        std::optional<QString> comparedName;
        // Progress of the lookups as done and total, worded as "3 of 40"; none when there is no
        // progress to tell.
        std::optional<std::pair<int, int>> popularityFilling;
        std::optional<std::pair<int, int>> topsFilling;
    };

    explicit ExploreTableModel(QObject* parent = nullptr);

    void setState(State state);
    const State& state() const { return m_state; }
    const QList<Column>& columns() const { return m_columns; }
    // A section out of range does not assert: value() gives a default Column, which is keep
    // because it is the first enumerator. Keep that in mind when reordering the enum.
    Column columnAt(int section) const { return m_columns.value(section); }
    static std::optional<ExploreLine::Key> sortKey(Column column);
    QString title(Column column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    State m_state;
    QList<Column> m_columns;
};

} // namespace vantora
