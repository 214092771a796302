#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "ui/rankings/RankingsTableModel.h"

namespace vantora {
namespace {

RankLine modelLine(const QString& search, std::optional<qint64> rank) {
    RankLine line;
    line.entry.search = search;
    line.history = {RankPoint{QStringLiteral("2025-03-04"), QStringLiteral("us"), search, rank}};
    return line;
}

QStringList searchesOf(const RankingsTableModel& model) {
    QStringList searches;
    for (const RankLine& line : model.lines()) {
        searches.append(line.entry.search);
    }
    return searches;
}

// Rows moved one after another end where the moves put them, and every index the table keeps
// (selection, current row) follows its own search, wherever it stood against the moves.
TEST(RankingsTableModelTest, MovedRowsTakeTheirSelectionAndCurrentRowWithThem) {
    const QStringList start = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    const struct {
        const char* what;
        QList<RankingsOrder::Move> moves;
    } cases[] = {
        {"down", {{1, 4}}},
        {"up", {{5, 0}}},
        {"in place", {{2, 2}}},
        {"two, the second over the first", {{0, 3}, {4, 1}}},
        {"to the end and back", {{0, 5}, {5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RankingsTableModel model;
        QList<RankLine> lines;
        for (const QString& search : start) {
            lines.append(modelLine(search, 1));
        }
        model.setLines(lines);
        QList<QPersistentModelIndex> kept;
        for (int row = 0; row < model.rowCount(); ++row) {
            kept.append(QPersistentModelIndex(model.index(row, row % model.columnCount())));
        }
        QStringList expected = start;
        for (const RankingsOrder::Move& move : c.moves) {
            expected.move(move.from, move.to);
        }
        QSignalSpy moved(&model, &QAbstractItemModel::layoutChanged);
        model.moveLines(c.moves);
        EXPECT_EQ(moved.size(), 1);
        EXPECT_EQ(searchesOf(model), expected);
        for (int i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].data(RankingsTableModel::searchRole).toString(), start[i]);
            EXPECT_EQ(kept[i].column(), i % model.columnCount());
        }
    }
}

// New lines given by row touch those rows alone: a line as it was is not told, and neighbours
// are told as one range.
TEST(RankingsTableModelTest, ChangedLinesTellTheirOwnRowsOnly) {
    RankingsTableModel model;
    QList<RankLine> lines;
    for (int i = 0; i < 10; ++i) {
        lines.append(modelLine(QStringLiteral("s%1").arg(i), i + 1));
    }
    model.setLines(lines);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const qsizetype comparedBefore = model.comparedRows();
    model.changeLines({{7, modelLine(QStringLiteral("s7"), 1)},
                       {2, lines[2]},
                       {3, modelLine(QStringLiteral("s3"), 50)},
                       {4, modelLine(QStringLiteral("s4"), 50)}});
    EXPECT_EQ(model.comparedRows() - comparedBefore, 4);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 4);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 7);
    EXPECT_EQ(changed[1][1].toModelIndex().row(), 7);
    EXPECT_EQ(model.lines()[7].latestRank(), 1);
    EXPECT_EQ(model.lines()[2], lines[2]);
}

} // namespace
} // namespace vantora
