#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QHash>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>

#include "support/WaitUntil.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/keywords/KeywordTableProxy.h"

namespace vantora {
namespace {

KeywordLine keywordProxyLine(const QString& text, const QString& placement, double composite) {
    KeywordLine line;
    line.row.id = QUuid::createUuid();
    line.row.text = text;
    line.row.placement = placement;
    line.row.composite = composite;
    return line;
}

QString keywordProxyText(const QModelIndex& index) {
    return index.isValid() ? index.siblingAtColumn(int(KeywordColumn::search)).data().toString()
                           : QStringLiteral("(none)");
}

std::string keywordProxyShown(const QModelIndex& index) {
    return keywordProxyText(index).toStdString();
}

// The selection and the current row are the user's: a sort or a filter moves them with their
// lines, and drops only those of lines the filter hides.
TEST(KeywordTableProxyOrderTest, SelectionAndCurrentRowFollowTheirLinesThroughSortsAndFilters) {
    KeywordTableModel model;
    KeywordTableProxy proxy;
    proxy.setTable(&model);
    model.setLines({keywordProxyLine("habit tracker", "title / subtitle candidate", 90),
                    keywordProxyLine("goal app", "title / subtitle candidate", 70),
                    keywordProxyLine("streak counter", "keyword field", 80),
                    keywordProxyLine("water", "keyword field", 60),
                    keywordProxyLine("mood journal", "review", 45),
                    keywordProxyLine("daily water", "keyword field", 50)});
    proxy.sort(int(KeywordColumn::search), Qt::AscendingOrder);
    QItemSelectionModel selection(&proxy);
    const auto rowOf = [&proxy](const QString& text) {
        for (int row = 0; row < proxy.rowCount(); ++row) {
            if (keywordProxyText(proxy.index(row, 0)) == text) {
                return proxy.index(row, 0);
            }
        }
        return QModelIndex();
    };
    for (const QString& text : {QStringLiteral("mood journal"), QStringLiteral("daily water")}) {
        selection.select(rowOf(text), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    selection.setCurrentIndex(rowOf(QStringLiteral("water")), QItemSelectionModel::NoUpdate);

    struct Step {
        std::function<void()> change;
        QStringList selected;
        QString current;
    };
    const QList<Step> steps{
        {[&] { proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder); },
         {"daily water", "mood journal"}, "water"},
        {[&] { proxy.sort(int(KeywordColumn::search), Qt::DescendingOrder); },
         {"daily water", "mood journal"}, "water"},
        {[&] { proxy.setFilterText(QStringLiteral("a")); }, {"daily water", "mood journal"}, "water"},
        {[&] { proxy.setFilterText(QStringLiteral("water")); }, {"daily water"}, "water"},
        {[&] { proxy.setFilterText(QStringLiteral("journal")); }, {}, "(none)"},
        {[&] { proxy.setFilterText(QString()); }, {}, "(none)"},
    };
    for (qsizetype step = 0; step < steps.size(); ++step) {
        steps[step].change();
        QStringList selected;
        for (const QModelIndex& index : selection.selectedRows()) {
            selected.append(keywordProxyText(index));
        }
        selected.sort();
        EXPECT_EQ(selected.join(u'|').toStdString(), steps[step].selected.join(u'|').toStdString())
            << step;
        EXPECT_EQ(keywordProxyText(selection.currentIndex()).toStdString(),
                  steps[step].current.toStdString())
            << step;
        // A selected row is a whole row of the table shown now.
        for (const QModelIndex& index : selection.selectedIndexes()) {
            EXPECT_EQ(proxy.mapFromSource(proxy.mapToSource(index)), index) << step;
        }
    }
}

// Rows arriving in an empty table are inserted, so a view keeps what it holds and lays out
// only what it shows; a sort or a filter moves the rows in one layout change, never a reset.
TEST(KeywordTableProxyOrderTest, EachChangeReachesTheViewAsTheLeastItNeeds) {
    KeywordTableModel model;
    KeywordTableProxy proxy;
    proxy.setTable(&model);
    // A table on the proxy follows each change with as many rows as the proxy shows.
    QTableView view;
    view.setModel(&proxy);
    QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy layouts(&proxy, &QAbstractItemModel::layoutChanged);
    const QList<KeywordLine> lines{keywordProxyLine("habit tracker", "keyword field", 90),
                                   keywordProxyLine("goal app", "keyword field", 70),
                                   keywordProxyLine("water", "review", 60)};
    struct Step {
        std::function<void()> change;
        int resets;
        int inserted;
        int layouts;
        int rows;
    };
    const QList<Step> steps{
        {[&] { model.setLines(lines); }, 0, 1, 0, 5},
        {[&] { proxy.sort(int(KeywordColumn::fit), Qt::AscendingOrder); }, 0, 0, 1, 5},
        {[&] { proxy.setFilterText(QStringLiteral("water")); }, 0, 0, 1, 2},
        {[&] { proxy.setFilterText(QStringLiteral("water")); }, 0, 0, 0, 2},
        {[&] { proxy.setFilterText(QString()); }, 0, 0, 1, 5},
        {[&] { model.setLines(lines.first(2)); }, 1, 0, 0, 3},
        {[&] { model.setLines({}); }, 1, 0, 0, 0},
        {[&] { model.setLines(lines); }, 0, 1, 0, 5},
    };
    for (qsizetype step = 0; step < steps.size(); ++step) {
        resets.clear();
        inserted.clear();
        layouts.clear();
        steps[step].change();
        EXPECT_EQ(resets.size(), steps[step].resets) << step;
        EXPECT_EQ(inserted.size(), steps[step].inserted) << step;
        EXPECT_EQ(layouts.size(), steps[step].layouts) << step;
        EXPECT_EQ(proxy.rowCount(), steps[step].rows) << step;
        EXPECT_EQ(view.verticalHeader()->count(), steps[step].rows) << step;
    }
}

// New rows for the same searches under a sort by a store's figure in a large table: the
// numbers are read again a slice at a time, and meanwhile the lines keep the places they had
// rather than falling back to the run's order.
TEST(KeywordTableProxyOrderTest, SameSearchesAnewKeepTheirPlacesUntilTheirNumbersAreRead) {
    const int count = int(KeywordTableModel::sliceRows) + 300;
    QList<KeywordRow> rows;
    for (int index = 0; index < count; ++index) {
        rows.append(
            keywordProxyLine(QStringLiteral("search %1").arg(index), "keyword field", index % 7).row);
    }
    QHash<QString, int> popularity;
    const KeywordTableModel::FigureReader read = [&](const KeywordRow& row, qsizetype,
                                                     std::optional<KeywordColumn>) {
        KeywordLine line;
        line.popularity = popularity.value(row.text, int(row.composite));
        return line;
    };
    KeywordTableModel model;
    KeywordTableProxy proxy;
    proxy.setTable(&model);
    model.setRows(rows, read);
    proxy.sort(int(KeywordColumn::popularity), Qt::DescendingOrder);
    ASSERT_TRUE(test::waitUntil([&] { return !proxy.heldSort(); }));
    const auto firstShown = [&proxy] { return keywordProxyShown(proxy.index(1, 0)); };
    ASSERT_EQ(firstShown(), "search 6");

    // A tick changes a row: the same searches come again as new rows.
    rows[3].selected = true;
    popularity.insert(QStringLiteral("search 20"), 50);
    model.setRows(rows, read);
    EXPECT_TRUE(model.makingSortNumbers());
    EXPECT_EQ(firstShown(), "search 6");
    ASSERT_TRUE(test::waitUntil([&] { return !model.makingSortNumbers(); }));
    EXPECT_EQ(firstShown(), "search 20");
    EXPECT_EQ(keywordProxyShown(proxy.index(2, 0)), "search 6");
}

} // namespace
} // namespace vantora
