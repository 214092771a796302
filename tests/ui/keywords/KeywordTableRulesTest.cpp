#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHash>
#include <QItemSelectionModel>
#include <QPromise>
#include <QSignalSpy>

#include <qcorofuture.h>

#include "support/WaitUntil.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/keywords/KeywordTableProxy.h"

namespace vantora {
namespace {

RankPoint keywordRulesPoint(const QString& date, std::optional<qint64> rank) {
    return RankPoint{date, QStringLiteral("us"), QStringLiteral("habit"), rank};
}

KeywordLine keywordRulesLine(const QString& text, const QString& placement, double composite) {
    KeywordLine line;
    line.row.id = QUuid::createUuid();
    line.row.text = text;
    line.row.placement = placement;
    line.row.composite = composite;
    return line;
}

TEST(KeywordTableRulesTest, APlacementPicksItsGroupByItsExactStart) {
    const QList<std::pair<QString, UseIn>> cases{
        {QStringLiteral("title / subtitle candidate"), UseIn::title},
        {QStringLiteral("Title / subtitle candidate"), UseIn::weakFit},
        {QStringLiteral("keyword field"), UseIn::keywordField},
        {QStringLiteral("keyword field · pair with a category word"), UseIn::keywordField},
        {QStringLiteral("review"), UseIn::consider},
        {QStringLiteral("reviewed"), UseIn::weakFit},
        {QStringLiteral("low"), UseIn::weakFit},
        {QStringLiteral("skip · competitor name"), UseIn::weakFit},
    };
    for (const auto& [placement, group] : cases) {
        EXPECT_EQ(keywordGroup(placement), group) << placement.toStdString();
    }
}

TEST(KeywordTableRulesTest, AbsentFiguresSortWhereAReaderExpectsThem) {
    KeywordLine bare = keywordRulesLine(QStringLiteral("a"), QStringLiteral("review"), 50);
    KeywordLine first = bare;
    first.place = 1;
    first.chance = 95;
    KeywordLine tenth = bare;
    tenth.place = 10;
    KeywordLine eleventh = bare;
    eleventh.place = 11;
    eleventh.chance = 40;
    KeywordLine ranked = bare;
    ranked.history = {keywordRulesPoint("2026-03-01", 40), keywordRulesPoint("2026-03-02", 7)};
    KeywordLine unranked = bare;
    unranked.history = {keywordRulesPoint("2026-03-02", std::nullopt)};
    KeywordLine popular = bare;
    popular.popularity = 63;
    popular.difficulty = Difficulty::Score{};
    popular.difficulty->value = 22;

    struct Case {
        const KeywordLine* line;
        KeywordColumn column;
        double expected;
    };
    const QList<Case> cases{
        {&bare, KeywordColumn::popularity, -1},  {&popular, KeywordColumn::popularity, 63},
        {&bare, KeywordColumn::difficulty, 101}, {&popular, KeywordColumn::difficulty, 22},
        {&first, KeywordColumn::chance, 199},    {&tenth, KeywordColumn::chance, 190},
        {&eleventh, KeywordColumn::chance, 40},  {&bare, KeywordColumn::chance, -1},
        {&ranked, KeywordColumn::rank, 7},       {&unranked, KeywordColumn::rank, 201},
        {&bare, KeywordColumn::rank, 1000},      {&ranked, KeywordColumn::trend, 33},
        {&bare, KeywordColumn::fit, 50},         {&bare, KeywordColumn::tick, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(keywordSortNumber(*test.line, test.column), test.expected)
            << keywordColumnTitle(test.column).toStdString();
    }
}

TEST(KeywordTableRulesTest, TheSearchColumnStretchesFirstAndTheTrendTakesTheRest) {
    const struct {
        int available;
        int search;
        int trend;
    } cases[] = {
        {1046, 150, 130},  // exactly the comfortable widths
        {1100, 194, 140},  // the search text widens while the trend keeps its ideal width
        {1266, 360, 140},  // the search text at its widest
        {1600, 360, 474},  // the trend takes the rest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        const auto widths = keywordColumnWidths(c.available);
        EXPECT_EQ(widths[size_t(KeywordColumn::search)], c.search);
        EXPECT_EQ(widths[size_t(KeywordColumn::trend)], c.trend);
        int sum = 0;
        for (const KeywordColumn column : allKeywordColumns) {
            sum += widths[size_t(column)];
            if (keywordColumnFixed(column)) {
                EXPECT_EQ(widths[size_t(column)], keywordColumnWidth(column));
            }
        }
        EXPECT_EQ(sum, c.available);
    }
}

// Narrower than the comfortable widths, every column gives up a share of its width, none below
// its least (a heading wider than the column's figures raises it), and together they fill the
// pane exactly; only below the least widths does the table scroll sideways.
TEST(KeywordTableRulesTest, ANarrowPaneShrinksEveryColumnTowardsItsLeastAndStillFits) {
    auto least = keywordColumnLeastWidths();
    int leastSum = 0;
    for (const KeywordColumn column : allKeywordColumns) {
        leastSum += least[size_t(column)];
    }
    for (const bool wideHeading : {false, true}) {
        if (wideHeading) {
            least[size_t(KeywordColumn::popularity)] += 30;
            leastSum += 30;
        }
        for (const int available : {leastSum - 100, leastSum, leastSum + 1, 736, 900, 1045}) {
            SCOPED_TRACE(testing::Message() << available << (wideHeading ? " wide heading" : ""));
            const auto widths = keywordColumnWidths(available, least);
            int sum = 0;
            for (const KeywordColumn column : allKeywordColumns) {
                const int width = widths[size_t(column)];
                sum += width;
                EXPECT_GE(width, least[size_t(column)]) << int(column);
                if (column != KeywordColumn::trend && column != KeywordColumn::search) {
                    EXPECT_LE(width, std::max(keywordColumnWidth(column), least[size_t(column)]))
                        << int(column);
                }
            }
            EXPECT_EQ(sum, std::max(available, leastSum));
        }
    }
    // Shrinking is shared: no column keeps its full width while another is at its least.
    const auto widths = keywordColumnWidths(900);
    EXPECT_LT(widths[size_t(KeywordColumn::fit)], keywordColumnWidth(KeywordColumn::fit));
    EXPECT_GT(widths[size_t(KeywordColumn::fit)], keywordColumnMinimumWidth(KeywordColumn::fit));
    EXPECT_LT(widths[size_t(KeywordColumn::top5)], keywordColumnWidth(KeywordColumn::top5));
    EXPECT_GT(widths[size_t(KeywordColumn::search)],
              keywordColumnMinimumWidth(KeywordColumn::search));
}

TEST(KeywordTableRulesTest, TheTrendReadsTheLastSevenDaysOfChecks) {
    struct Case {
        QList<RankPoint> history;
        qint64 change;
    };
    const QList<Case> cases{
        {{}, 0},
        {{keywordRulesPoint("2026-03-10", 5)}, 0},
        {{keywordRulesPoint("2026-03-09", 12), keywordRulesPoint("2026-03-10", 5)}, 7},
        {{keywordRulesPoint("2026-03-09", std::nullopt), keywordRulesPoint("2026-03-10", 1)}, 200},
        {{keywordRulesPoint("2026-02-01", 90), keywordRulesPoint("2026-03-04", 20),
          keywordRulesPoint("2026-03-10", 30)},
         -10},
        // Seven days before the last check's day still counts; eight do not.
        {{keywordRulesPoint("2026-03-02", 90), keywordRulesPoint("2026-03-03", 40),
          keywordRulesPoint("2026-03-10", 30)},
         10},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(rankChange(test.history), test.change);
        KeywordLine line = keywordRulesLine(QStringLiteral("a"), QStringLiteral("review"), 50);
        line.history = test.history;
        EXPECT_EQ(keywordSortNumber(line, KeywordColumn::trend), double(test.change));
    }
}

TEST(KeywordTableRulesTest, LookupTermsGoGroupByGroupBestFirstWithoutTheirTails) {
    QList<KeywordRow> rows;
    for (const auto& [text, placement, composite] :
         QList<std::tuple<QString, QString, double>>{
             {"Weak One", "low", 90},
             {"field one", "keyword field", 60},
             {"Title Two · Extra", "title / subtitle candidate", 61},
             {" title one\t", "title / subtitle candidate", 70},
             {"field two", "keyword field", 65},
         }) {
        rows.append(keywordRulesLine(text, placement, composite).row);
    }
    EXPECT_EQ(keywordLookupTerms(rows),
              (QStringList{"title one", "title two", "field two", "field one", "weak one"}));
}

// The search text of an index's row.
QString keywordRulesShownText(const QModelIndex& index) {
    return index.siblingAtColumn(int(KeywordColumn::search)).data().toString();
}

// Rows "search 0", "search 1", … of the keyword field, their fit cycling through 0 to 6.
QList<KeywordRow> keywordRulesRows(int count) {
    QList<KeywordRow> rows;
    for (int index = 0; index < count; ++index) {
        rows.append(keywordRulesLine(QStringLiteral("search %1").arg(index), "keyword field",
                                     index % 7)
                        .row);
    }
    return rows;
}

// The (first, last) rows of each redraw the model asks for from now on.
std::shared_ptr<QList<QPair<int, int>>> keywordRulesRedrawn(KeywordTableModel& model) {
    auto redrawn = std::make_shared<QList<QPair<int, int>>>();
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [redrawn](const QModelIndex& first, const QModelIndex& last) {
                         redrawn->append({first.row(), last.row()});
                     });
    return redrawn;
}

// Figures that give every row one popularity, counting the whole lines made.
struct KeywordRulesFlatFigures {
    int popularity = 1;
    int lines = 0;

    KeywordTableModel::FigureReader reader() {
        return [this](const KeywordRow&, qsizetype, std::optional<KeywordColumn> only) {
            lines += only ? 0 : 1;
            KeywordLine line;
            line.popularity = popularity;
            return line;
        };
    }
};

// Six lines in the four groups.
QList<KeywordLine> keywordRulesSixLines() {
    return {
        keywordRulesLine("habit tracker", "title / subtitle candidate", 80),
        keywordRulesLine("goal app", "title / subtitle candidate", 70),
        keywordRulesLine("streak counter", "keyword field", 65),
        keywordRulesLine("water", "keyword field", 60),
        keywordRulesLine("mood journal", "review", 45),
        keywordRulesLine("habitica", "skip · competitor name", 90),
    };
}

// The rows a proxy shows as "# group" headers and search texts, in order.
QStringList keywordRulesShown(const KeywordTableProxy& proxy) {
    QStringList texts;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        const QModelIndex index = proxy.index(row, int(KeywordColumn::search));
        const bool header = index.data(KeywordTableModel::IsHeaderRole).toBool();
        texts.append(header ? QStringLiteral("#") + index.data().toString() + QStringLiteral(" ") +
                                  proxy.data(index, Qt::UserRole).toString()
                            : index.data().toString());
    }
    return texts;
}

class KeywordTableProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_proxy.setTable(&m_model);
        m_model.setLines(keywordRulesSixLines());
    }

    QStringList shown() const { return keywordRulesShown(m_proxy); }

    KeywordTableModel m_model;
    KeywordTableProxy m_proxy;
};

TEST_F(KeywordTableProxyTest, SortingReordersLinesOnlyInsideTheirGroups) {
    m_proxy.sort(int(KeywordColumn::search), Qt::AscendingOrder);
    EXPECT_EQ(shown(), (QStringList{"#Title or subtitle 2", "goal app", "habit tracker",
                                    "#Keyword field 2", "streak counter", "water",
                                    "#Worth considering 1", "mood journal", "#Weak fit 1",
                                    "habitica"}));
    m_proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
    EXPECT_EQ(shown(), (QStringList{"#Title or subtitle 2", "habit tracker", "goal app",
                                    "#Keyword field 2", "streak counter", "water",
                                    "#Worth considering 1", "mood journal", "#Weak fit 1",
                                    "habitica"}));
}

TEST(KeywordTableModelTest, SortNumbersMadeAsideAreTakenOnlyForTheRowsTheyWereMadeFor) {
    // Numbers that rank the texts backwards, so a sort shows whether they were taken.
    const auto backwards = [](const QList<KeywordRow>& rows) {
        QList<double> numbers = KeywordTableModel::searchOrder(rows);
        for (double& number : numbers) {
            number = -number;
        }
        return numbers;
    };
    const QStringList taken{"#Title or subtitle 2", "habit tracker", "goal app",
                            "#Keyword field 2",     "water",         "streak counter",
                            "#Worth considering 1", "mood journal",  "#Weak fit 1",
                            "habitica"};
    const QStringList textOrder{"#Title or subtitle 2", "goal app",       "habit tracker",
                                "#Keyword field 2",     "streak counter", "water",
                                "#Worth considering 1", "mood journal",   "#Weak fit 1",
                                "habitica"};
    // Lines without figures tie, and ties keep the run's row order.
    const QStringList rowOrder{"#Title or subtitle 2", "habit tracker",  "goal app",
                               "#Keyword field 2",     "streak counter", "water",
                               "#Worth considering 1", "mood journal",   "#Weak fit 1",
                               "habitica"};
    enum class Given { theseRows, aCopyOfThem, afterASort, forAStoreColumn };
    const QList<std::pair<Given, QStringList>> cases{
        {Given::theseRows, taken},
        {Given::aCopyOfThem, textOrder},
        {Given::afterASort, textOrder},
        {Given::forAStoreColumn, rowOrder},
    };
    for (const auto& [given, expected] : cases) {
        KeywordTableModel model;
        KeywordTableProxy proxy;
        proxy.setTable(&model);
        model.setLines(keywordRulesSixLines());
        QList<KeywordRow> rows = model.rows();
        if (given == Given::aCopyOfThem) {
            rows.detach();
        }
        if (given == Given::afterASort) {
            proxy.sort(int(KeywordColumn::search), Qt::DescendingOrder);
        }
        const KeywordColumn column =
            given == Given::forAStoreColumn ? KeywordColumn::popularity : KeywordColumn::search;
        model.takeSortNumbers(column, rows, backwards(rows));
        proxy.sort(int(column), Qt::AscendingOrder);
        EXPECT_EQ(keywordRulesShown(proxy), expected) << int(given);
    }
}

TEST_F(KeywordTableProxyTest, TiedLinesKeepTheRunsRowOrderWhateverSortCameBefore) {
    const QStringList rowOrder{"#Title or subtitle 2", "habit tracker", "goal app",
                               "#Keyword field 2",     "streak counter", "water",
                               "#Worth considering 1", "mood journal",  "#Weak fit 1",
                               "habitica"};
    // No line has a popularity, a difficulty or a rank: every one ties, in both directions.
    for (const KeywordColumn column :
         {KeywordColumn::popularity, KeywordColumn::difficulty, KeywordColumn::rank}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            m_proxy.sort(int(KeywordColumn::search), Qt::DescendingOrder);
            m_proxy.sort(int(column), order);
            EXPECT_EQ(shown().join(u'|'), rowOrder.join(u'|')) << int(column) << " " << int(order);
        }
    }
    // A tick that moves a line and moves it back returns it to its place among the ties.
    m_proxy.sort(int(KeywordColumn::tick), Qt::DescendingOrder);
    for (const bool ticked : {true, false}) {
        QList<KeywordLine> lines = m_model.lines();
        lines[1].row.selected = ticked;
        m_model.setLines(lines);
        EXPECT_EQ(shown()[1], ticked ? QStringLiteral("goal app") : QStringLiteral("habit tracker"));
    }
    EXPECT_EQ(shown().join(u'|'), rowOrder.join(u'|'));
}

TEST_F(KeywordTableProxyTest, TypingAndDeletingLettersShowsWhatAFreshFilterWould) {
    m_proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
    // Each step narrows, widens or replaces the last filter; case never matters.
    const QList<std::pair<QString, QStringList>> steps{
        {"h", {"#Title or subtitle 1", "habit tracker", "#Weak fit 1", "habitica"}},
        {"HAB", {"#Title or subtitle 1", "habit tracker", "#Weak fit 1", "habitica"}},
        {"habit ", {"#Title or subtitle 1", "habit tracker"}},
        {"habit t", {"#Title or subtitle 1", "habit tracker"}},
        {"ha", {"#Title or subtitle 1", "habit tracker", "#Weak fit 1", "habitica"}},
        {"a", {"#Title or subtitle 2", "habit tracker", "goal app", "#Keyword field 2",
               "streak counter", "water", "#Worth considering 1", "mood journal", "#Weak fit 1",
               "habitica"}},
        {"at", {"#Keyword field 1", "water"}},
    };
    for (const auto& [filter, shownRows] : steps) {
        m_proxy.setFilterText(filter);
        EXPECT_EQ(shown(), shownRows) << filter.toStdString();
    }
}

TEST(KeywordTableModelTest, JoinsARowWithTheStoresOnlyWhenItsLineIsWanted) {
    const QList<KeywordRow> rows = keywordRulesRows(50);
    int made = 0;
    int popularity = 10;
    const auto build = [&](const KeywordRow& row) {
        ++made;
        KeywordLine line{.row = row};
        line.popularity = popularity + int(row.composite);
        return line;
    };
    KeywordTableModel model;
    KeywordTableProxy proxy;
    proxy.setTable(&model);
    model.setRows(rows, build);
    // The model reads the owner's list without copying it, so that a store's news is told
    // apart from new rows by one pointer comparison instead of comparing every row.
    const auto stillShared = [&] { return model.rows().constData() == rows.constData(); };
    EXPECT_TRUE(stillShared());
    // Sorting by what the rows hold and filtering read no store.
    proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
    proxy.setFilterText(QStringLiteral("search 1"));
    proxy.setFilterText(QString());
    EXPECT_EQ(made, 0);
    const int third = proxy.mapToSource(proxy.index(3, 0)).row();
    EXPECT_EQ(model.lineAt(third).popularity, 10 + int(model.lineAt(third).row.composite));
    model.lineAt(third);
    EXPECT_EQ(made, 1);

    // New figures redraw the lines made so far, and only when they change.
    const auto redrawn = keywordRulesRedrawn(model);
    model.refreshLines();
    EXPECT_TRUE(redrawn->isEmpty());
    popularity = 20;
    model.refreshLines();
    EXPECT_EQ(*redrawn, (QList<QPair<int, int>>{{third, third}}));
    EXPECT_EQ(made, 3);

    // A sort by a store's figure makes every line, once, and orders by the new figures.
    proxy.sort(int(KeywordColumn::popularity), Qt::AscendingOrder);
    EXPECT_EQ(made, 3 + 49);
    proxy.sort(int(KeywordColumn::popularity), Qt::DescendingOrder);
    EXPECT_EQ(made, 3 + 49);
    EXPECT_EQ(proxy.index(1, int(KeywordColumn::search)).data().toString(),
              QStringLiteral("search 6"));
    EXPECT_TRUE(stillShared());
    model.setRows(rows, build);
    EXPECT_TRUE(stillShared());
}

// Whether a tick may be switched is the owner's word, whoever listens to the model.
TEST(KeywordTableModelTest, TicksAreEditableOnlyOnceTheOwnerSaysSo) {
    KeywordTableModel model;
    const KeywordLine line = keywordRulesLine(QStringLiteral("habit"), "keyword field", 60);
    model.setLines({line});
    QSignalSpy told(&model, &KeywordTableModel::tickToggled);
    const QModelIndex tick = model.index(model.rowOf(line.row.id), int(KeywordColumn::tick));
    EXPECT_FALSE(model.flags(tick).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.setData(tick, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(told.isEmpty());

    model.setTicksEditable(true);
    QObject::disconnect(&model, &KeywordTableModel::tickToggled, nullptr, nullptr);
    EXPECT_TRUE(model.flags(tick).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(model.setData(tick, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

TEST(KeywordTableModelTest, ASortByAStoreFigureReadsThatFigureAloneAndFollowsItsChanges) {
    const QList<KeywordRow> rows = keywordRulesRows(20);
    QHash<QString, int> popularity;
    int lines = 0;
    int figures = 0;
    const KeywordTableModel::FigureReader read = [&](const KeywordRow& row, qsizetype,
                                                     std::optional<KeywordColumn> only) {
        ++(only ? figures : lines);
        KeywordLine line;
        line.popularity = popularity.value(row.text, int(row.composite));
        return line;
    };
    KeywordTableModel model;
    KeywordTableProxy proxy;
    proxy.setTable(&model);
    model.setRows(rows, read);
    const auto shownTexts = [&] {
        QStringList texts;
        for (int row = 1; row < proxy.rowCount(); ++row) {
            texts.append(proxy.index(row, int(KeywordColumn::search)).data().toString());
        }
        return texts;
    };
    proxy.sort(int(KeywordColumn::popularity), Qt::DescendingOrder);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(figures, 20);
    EXPECT_EQ(shownTexts().first(3), (QStringList{"search 6", "search 13", "search 5"}));
    EXPECT_EQ(model.rows().constData(), rows.constData());

    // A made line shows the same figures, with its row.
    const int made = proxy.mapToSource(proxy.index(1, 0)).row();
    EXPECT_EQ(model.lineAt(made).popularity, 6);
    EXPECT_EQ(model.lineAt(made).row.text, QStringLiteral("search 6"));
    EXPECT_EQ(lines, 1);

    // New figures move a row whose line was never made, and redraw the made line that changed.
    const auto redrawn = keywordRulesRedrawn(model);
    model.refreshLines();
    EXPECT_TRUE(redrawn->isEmpty());
    popularity.insert(QStringLiteral("search 0"), 50);
    model.refreshLines();
    EXPECT_EQ(shownTexts().first(2), (QStringList{"search 0", "search 6"}));
    popularity.insert(QStringLiteral("search 6"), -5);
    model.refreshLines();
    EXPECT_EQ(model.lineAt(made).popularity, -5);
    EXPECT_EQ(model.lineAt(made).row.text, QStringLiteral("search 6"));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("search 6"));
    EXPECT_EQ(redrawn->size(), 2);
    EXPECT_EQ(model.rows().constData(), rows.constData());
}

TEST(KeywordTableModelTest, ARefreshRemakesOnlyTheLinesAskedForLatelyAndTheRestComeBackFresh) {
    const int count = int(KeywordTableModel::keptLines) + 200;
    const QList<KeywordRow> rows = keywordRulesRows(count);
    KeywordRulesFlatFigures figures;
    KeywordTableModel model;
    model.setRows(rows, figures.reader());
    // Scrolled through from the first row to the last, the first screen being drawn again
    // meanwhile, as a screen is at every paint.
    for (int row = 1; row < model.rowCount(); ++row) {
        model.lineAt(row);
        model.lineAt(1);
    }
    figures.lines = 0;
    figures.popularity = 2;
    const auto redrawn = keywordRulesRedrawn(model);
    model.refreshLines();
    EXPECT_EQ(figures.lines, KeywordTableModel::keptLines);
    // The first screen and the last rows were kept and redrawn, each run of rows apart; a row
    // far from both was forgotten and shows the new figure when it comes back.
    ASSERT_EQ(redrawn->size(), 2);
    EXPECT_EQ(redrawn->first(), qMakePair(1, 1));
    EXPECT_EQ(redrawn->last().second, model.rowCount() - 1);
    EXPECT_EQ(model.lineAt(1).popularity, 2);
    EXPECT_EQ(model.lineAt(count / 10).popularity, 2);
    EXPECT_EQ(model.lineAt(count / 10).row.text, rows.at(count / 10 - 1).text);
    EXPECT_EQ(model.lines().size(), count);
}

// A delegate asks for a row's line once per column it paints, holding each while it draws. Past
// the lines kept, every line was asked for again since it was made, and the one just made must
// still be there to be handed back, made once however often it is asked for.
TEST(KeywordTableModelTest, ALineAskedForAgainAndAgainPastTheKeptLinesIsHandedBackWhole) {
    const int count = int(KeywordTableModel::keptLines) + 300;
    const QList<KeywordRow> rows = keywordRulesRows(count);
    KeywordRulesFlatFigures figures;
    KeywordTableModel model;
    model.setRows(rows, figures.reader());
    for (int row = 1; row < model.rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const KeywordLine& line = model.lineAt(row);
            ASSERT_EQ(line.row.text, rows.at(row - 1).text) << row;
            ASSERT_EQ(line.popularity, 1) << row;
        }
    }
    EXPECT_EQ(figures.lines, count);
    // Scrolled back to the top, the first lines were forgotten and are made afresh.
    EXPECT_EQ(model.lineAt(1).row.text, rows.first().text);
    EXPECT_EQ(figures.lines, count + 1);
}

// In a table larger than one slice, a sort by a store's figure waits for the figures to be
// readable, then reads them a slice per turn of the event loop and sorts once they are all in;
// new figures while sorted by them are read the same way and place the rows again.
TEST(KeywordTableModelTest, ALargeTableSortsByAStoreFigureOnceItsNumbersAreRead) {
    const int count = int(KeywordTableModel::sliceRows) + 500;
    const QList<KeywordRow> rows = keywordRulesRows(count);
    QHash<QString, int> popularity;
    int sortReads = 0;
    const KeywordTableModel::FigureReader read = [&](const KeywordRow& row, qsizetype,
                                                     std::optional<KeywordColumn> only) {
        sortReads += only ? 1 : 0;
        KeywordLine line;
        line.popularity = popularity.value(row.text, int(row.composite));
        return line;
    };
    KeywordTableModel model;
    KeywordTableProxy proxy;
    proxy.setTable(&model);
    model.setRows(rows, read);
    proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
    const auto firstShown = [&proxy] {
        return proxy.index(1, int(KeywordColumn::search)).data().toString();
    };
    const QString byFit = firstShown();

    // The keys the figures need are still being made: the sort is held and nothing is read.
    model.setFiguresReady(false);
    proxy.sort(int(KeywordColumn::popularity), Qt::DescendingOrder);
    ASSERT_TRUE(proxy.heldSort().has_value());
    EXPECT_EQ(proxy.sortColumn(), int(KeywordColumn::fit));
    QCoreApplication::processEvents();
    EXPECT_EQ(sortReads, 0);
    EXPECT_EQ(firstShown(), byFit);

    popularity.insert(QStringLiteral("search 7"), 500);
    model.setFiguresReady(true);
    ASSERT_TRUE(test::waitUntil([&] { return !proxy.heldSort(); }));
    EXPECT_EQ(proxy.sortColumn(), int(KeywordColumn::popularity));
    EXPECT_EQ(sortReads, count);
    EXPECT_EQ(firstShown(), QStringLiteral("search 7"));

    // New figures: the rows keep their places until the numbers are read again.
    popularity.insert(QStringLiteral("search 9"), 900);
    model.refreshLines();
    EXPECT_TRUE(model.makingSortNumbers());
    EXPECT_EQ(firstShown(), QStringLiteral("search 7"));
    ASSERT_TRUE(test::waitUntil([&] { return !model.makingSortNumbers(); }));
    EXPECT_EQ(firstShown(), QStringLiteral("search 9"));
    EXPECT_EQ(proxy.index(2, int(KeywordColumn::search)).data().toString(),
              QStringLiteral("search 7"));
}

QCoro::Task<QList<double>> keywordRulesAnswer(QFuture<QList<double>> answer) {
    co_return co_await answer;
}

// Read aside, the latest sort asked for is the one shown, whichever answer comes first: an
// older sort's numbers arriving late neither show its order nor undo the newer one. The
// selection and the current row stay on their lines through the sort that lands.
TEST(KeywordTableModelTest, ANewerSortReadAsideWinsOverAnOlderOneAnsweredLater) {
    const int count = int(KeywordTableModel::sliceRows) + 10;
    const QList<KeywordRow> rows = keywordRulesRows(count);
    // Popularity rises down the rows; difficulty cycles, so the two sorts differ.
    const KeywordTableModel::FigureReader read = [](const KeywordRow&, qsizetype index,
                                                    std::optional<KeywordColumn>) {
        KeywordLine line;
        line.popularity = int(index);
        line.difficulty = Difficulty::Score{};
        line.difficulty->value = int(index % 100);
        return line;
    };
    const auto numbersOf = [&rows, &read](KeywordColumn column) {
        QList<double> numbers;
        for (qsizetype index = 0; index < rows.size(); ++index) {
            numbers.append(keywordSortNumber(read(rows.at(index), index, column), column));
        }
        return numbers;
    };
    struct Asked {
        KeywordColumn column;
        std::shared_ptr<QPromise<QList<double>>> answer;
    };
    // Which sort's answer comes first.
    for (const bool olderFirst : {false, true}) {
        SCOPED_TRACE(olderFirst);
        QList<Asked> asked;
        KeywordTableModel model;
        KeywordTableProxy proxy;
        proxy.setTable(&model);
        model.setRows(rows, read);
        model.setNumbersAside([&asked](const QList<KeywordRow>&, KeywordColumn column) {
            auto answer = std::make_shared<QPromise<QList<double>>>();
            answer->start();
            asked.append({column, answer});
            return keywordRulesAnswer(answer->future());
        });
        QItemSelectionModel selection(&proxy);
        const QModelIndex chosen = proxy.index(5, int(KeywordColumn::search));
        const QString chosenText = chosen.data().toString();
        selection.select(chosen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection.setCurrentIndex(proxy.index(8, 0), QItemSelectionModel::NoUpdate);
        const QString currentText = keywordRulesShownText(selection.currentIndex());

        proxy.sort(int(KeywordColumn::difficulty), Qt::DescendingOrder);
        proxy.sort(int(KeywordColumn::popularity), Qt::DescendingOrder);
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0].column, KeywordColumn::difficulty);
        EXPECT_EQ(asked[1].column, KeywordColumn::popularity);
        const auto answer = [&](const Asked& one) {
            QFutureWatcher<QList<double>> arrived;
            QSignalSpy finished(&arrived, &QFutureWatcherBase::finished);
            arrived.setFuture(one.answer->future());
            one.answer->addResult(numbersOf(one.column));
            one.answer->finish();
            ASSERT_TRUE(finished.wait(5000));
            QCoreApplication::processEvents();
        };
        if (olderFirst) {
            answer(asked[0]);
            EXPECT_EQ(proxy.sortColumn(), -1);
            EXPECT_EQ(proxy.heldSort()->first, int(KeywordColumn::popularity));
        }
        answer(asked[1]);
        if (!olderFirst) {
            answer(asked[0]);
        }
        EXPECT_EQ(proxy.sortColumn(), int(KeywordColumn::popularity));
        EXPECT_FALSE(proxy.heldSort().has_value());
        EXPECT_FALSE(model.makingSortNumbers());
        // Popularity rises down the rows: sorted from the most popular, the last row leads.
        EXPECT_EQ(proxy.index(1, int(KeywordColumn::search)).data().toString(),
                  rows.last().text);
        EXPECT_EQ(proxy.index(count, int(KeywordColumn::search)).data().toString(),
                  rows.first().text);
        const QModelIndexList selected = selection.selectedRows(int(KeywordColumn::search));
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first().data().toString(), chosenText);
        EXPECT_EQ(keywordRulesShownText(selection.currentIndex()), currentText);
    }
}

// With the rows on screen given, a refresh makes again only their lines: a line made while
// scrolling but now off screen is forgotten and shows the new figure when it comes back.
TEST(KeywordTableModelTest, ARefreshReadsTheFiguresOfTheRowsOnScreenOnly) {
    const QList<KeywordRow> rows = keywordRulesRows(300);
    KeywordRulesFlatFigures figures;
    KeywordTableModel model;
    model.setRows(rows, figures.reader());
    const QList<int> onScreen{1, 2, 3, 4, 5};
    model.setShownRows([&onScreen] { return onScreen; });
    for (int row = 1; row < model.rowCount(); ++row) {
        model.lineAt(row);
    }
    figures.lines = 0;
    figures.popularity = 2;
    const auto redrawn = keywordRulesRedrawn(model);
    model.refreshLines();
    EXPECT_EQ(figures.lines, onScreen.size());
    EXPECT_EQ(*redrawn, (QList<QPair<int, int>>{{1, 5}}));
    EXPECT_EQ(model.lineAt(200).popularity, 2);
    EXPECT_EQ(model.lineAt(200).row.text, rows.at(199).text);
}

TEST_F(KeywordTableProxyTest, TheFilterDropsEmptiedGroupsAndCountsWhatItShows) {
    m_proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
    m_proxy.setFilterText(QStringLiteral("HABIT"));
    EXPECT_EQ(shown(), (QStringList{"#Title or subtitle 1", "habit tracker", "#Weak fit 1",
                                    "habitica"}));
    m_proxy.setFilterText(QStringLiteral(" "));
    EXPECT_EQ(shown(), (QStringList{"#Title or subtitle 2", "habit tracker", "goal app",
                                    "#Keyword field 1", "streak counter", "#Worth considering 1",
                                    "mood journal"}));
    m_proxy.setFilterText(QStringLiteral("zzz"));
    EXPECT_EQ(m_proxy.rowCount(), 0);
    m_proxy.setFilterText(QString());
    EXPECT_EQ(m_proxy.rowCount(), 10);
}

} // namespace
} // namespace vantora
