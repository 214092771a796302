#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <string>
#include <utility>

#include "ui/rankings/RankingsTableModel.h"
#include "support/ui/PaintRegions.h"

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
// (selection, current row) follows its own search, wherever it stood against the moves. Told row
// by row, each run of rows whose lines changed is told as one range and no other row; a move to
// its own place tells nothing.
TEST(RankingsTableModelTest, MovedRowsTakeTheirSelectionAndCurrentRowWithThem) {
    const QStringList start = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    using Span = std::pair<int, int>;
    const struct {
        const char* what;
        QList<RankingsOrder::Move> moves;
        QList<Span> told;
    } cases[] = {
        {"down", {{1, 4}}, {{1, 4}}},
        {"up", {{5, 0}}, {{0, 5}}},
        {"in place", {{2, 2}}, {}},
        {"two, the second over the first", {{0, 3}, {4, 1}}, {{0, 4}}},
        {"to the end and back", {{0, 5}, {5, 0}}, {{0, 5}}},
        {"two apart", {{0, 1}, {5, 4}}, {{0, 1}, {4, 5}}},
    };
    for (const bool spansKept : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (spansKept ? ", as a layout" : ", row by row"));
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
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            model.moveLines(c.moves, spansKept);
            EXPECT_EQ(searchesOf(model), expected);
            for (int i = 0; i < kept.size(); ++i) {
                EXPECT_EQ(kept[i].data(RankingsTableModel::searchRole).toString(), start[i]);
                EXPECT_EQ(kept[i].column(), i % model.columnCount());
            }
            if (spansKept) {
                EXPECT_EQ(moved.size(), c.told.isEmpty() ? 0 : 1);
                EXPECT_TRUE(changed.isEmpty());
                continue;
            }
            EXPECT_TRUE(moved.isEmpty());
            QList<Span> told;
            for (const QList<QVariant>& each : changed) {
                EXPECT_EQ(each[0].toModelIndex().column(), 0);
                EXPECT_EQ(each[1].toModelIndex().column(), model.columnCount() - 1);
                told.append({each[0].toModelIndex().row(), each[1].toModelIndex().row()});
            }
            EXPECT_EQ(told, c.told);
        }
    }
}

// A move told row by row redraws the rows between its two places where the table shows them:
// none for a move out of sight, and not the whole table for one into it.
TEST(RankingsTableModelTest, AMoveRedrawsOnlyTheShownRowsItChanged) {
    constexpr int rowHeight = 20;
    const struct {
        const char* what;
        RankingsOrder::Move move;
        int firstRow;
        int lastRow;
    } cases[] = {
        {"out of sight", {120, 60}, -1, -1},
        {"into sight from below", {150, 5}, 5, 19},
        {"within sight", {3, 6}, 3, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RankingsTableModel model;
        QList<RankLine> lines;
        for (int i = 0; i < 200; ++i) {
            lines.append(modelLine(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')), i + 1));
        }
        model.setLines(lines);
        QTableView table;
        table.setModel(&model);
        table.verticalHeader()->setDefaultSectionSize(rowHeight);
        table.verticalHeader()->hide();
        table.horizontalHeader()->hide();
        table.setFrameShape(QFrame::NoFrame);
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.resize(600, 20 * rowHeight);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        QTest::qWait(20);
        test::PaintRegions paints(*table.viewport());
        model.moveLines({c.move}, false);
        QTest::qWait(50);
        if (c.firstRow < 0) {
            EXPECT_TRUE(paints.painted.isEmpty()) << paints.painted.boundingRect().height();
            continue;
        }
        ASSERT_FALSE(paints.painted.isEmpty());
        const QRect bounds = paints.painted.boundingRect();
        // A cell's rectangle may take in the grid's pixel beneath it.
        EXPECT_EQ(bounds.top() / rowHeight, c.firstRow);
        EXPECT_EQ((bounds.bottom() - 1) / rowHeight, c.lastRow);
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
