#include <algorithm>
#include <gtest/gtest.h>

#include <QScrollBar>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "analysis/RunRows.h"
#include "platform/UserDefaults.h"
#include "appstore/AppStoreClient.h"
#include "ui/keywords/KeywordTableDelegate.h"
#include "support/ui/ServicesOverFake.h"
#include "platform/ScopeExit.h"
#include "platform/ManualClock.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/PoolHold.h"
#include "support/FakeHttpServer.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "tracking/RankTracker.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/keywords/KeywordSearchKeys.h"
#include "scoring/PopularityStore.h"
#include "support/RunTask.h"
#include "support/WaitUntil.h"
#include "support/ui/HeadingClick.h"
#include "support/ui/PlanRunFixture.h"
#include "support/ui/WidgetShots.h"
#include "ui/domain/IconCache.h"
#include "ui/keywords/JudgeSearchesSheet.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordDetailPane.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/keywords/KeywordTableProxy.h"
#include "ui/keywords/KeywordsListView.h"
#include "ui/keywords/RunView.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/InputField.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/keywords/AddSearchesTexts.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ShownWhole.h"
#include "ui/plan/PlanView.h"

namespace vantora {
namespace {

class KeywordScreensTest : public ::testing::Test, public test::PlanRunFixture {
protected:
    // Hides the table, which cancels its fill, and waits for the stores to stop: they outlive
    // the table, not the services this test tears down.
    static void settle(KeywordsListView& view) {
        view.hide();
        if (!view.lookingUp()) {
            return;
        }
        QEventLoop loop;
        QObject::connect(&view, &KeywordsListView::lookupsSettled, &loop, &QEventLoop::quit);
        QTimer::singleShot(180000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(view.lookingUp());
    }

    // The habit run's table, shown at a desk-sized width; the run is `habitRun`.
    std::unique_ptr<KeywordsListView> showHabitTable() {
        habitRun = addRun(QStringLiteral("us"), habitSearches());
        auto view = std::make_unique<KeywordsListView>(context(), habitRun, app);
        view->resize(1300, 700);
        view->show();
        return view;
    }

    std::shared_ptr<AnalysisRun> habitRun;

    QString storePath() const { return folder.filePath(QStringLiteral("runs.store")); }

    // The habit run saved to a store file and the store opened again, so that its searches are
    // in the file only; the services and the app are the reopened store's.
    std::shared_ptr<AnalysisRun> storedHabitRun() {
        const auto servicesOver = [this] {
            return std::make_unique<AppServices>(
                ModelContainer::open(Schema::current(), storePath()),
                std::make_unique<UserDefaults>(
                    folder.filePath(QStringLiteral("file-defaults.ini"))),
                std::make_shared<MemoryStore>(),
                AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()});
        };
        services = servicesOver();
        app = std::make_shared<TrackedApp>(QStringLiteral("1450000001"), QStringLiteral("Streakly"),
                                           QStringLiteral("Telmar Works"), QStringLiteral("us"),
                                           QString(), QStringLiteral("Daily Habit Tracker"),
                                           QString(), std::nullopt);
        services->store().mainContext().insert(app);
        addRun(QStringLiteral("us"), habitSearches());
        services->store().mainContext().save();
        services = servicesOver();
        auto run = services->store().mainContext().fetch<AnalysisRun>().value(0);
        app = run ? run->app() : nullptr;
        return run;
    }

    // The habit searches and as many more as make `count`, for a run of that size.
    static QList<ScoredKeyword> habitSearchesAndMore(qsizetype count) {
        QList<ScoredKeyword> searches = habitSearches();
        while (searches.size() < count) {
            searches.append(judged(QStringLiteral("search %1").arg(searches.size()), 0.5,
                                   QStringLiteral("generic_category")));
        }
        return searches;
    }

    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
    }
};

TEST_F(KeywordScreensTest, TheTableMirrorsItsSelectionAndTicksWithSpace) {
    const auto shown = showHabitTable();
    KeywordsListView& view = *shown;
    const auto run = habitRun;
    EXPECT_EQ(view.tableModel()->lines().size(), 10);

    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    window.setKeywordSelection({rows[0].id, rows[1].id});
    QCoreApplication::processEvents();
    EXPECT_EQ(view.table()->selectionModel()->selectedRows().size(), 2);

    view.table()->setFocus();
    press(view.table(), Qt::Key_Space);
    for (const auto& result : run->keywords()) {
        EXPECT_EQ(result->selected(), result->id() == rows[0].id || result->id() == rows[1].id);
    }
    press(view.table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), rows[0].text + u'\n' + rows[1].text);
    // The menu key opens the row menu of the selection.
    press(view.table(), Qt::Key_Menu);
    const QMenu* menu = view.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Untick 2 Searches"));
    delete menu;

    view.table()->clearSelection();
    EXPECT_TRUE(window.keywordSelection().isEmpty());
    const QModelIndex line = view.proxy()->mapFromSource(
        view.tableModel()->index(view.tableModel()->rowOf(rows[2].id), 1));
    view.table()->selectionModel()->select(line, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    EXPECT_EQ(window.keywordSelection(), QSet<QUuid>{rows[2].id});
    EXPECT_TRUE(window.showInspector());
    QCoreApplication::processEvents();
    test::saveShots(view, QStringLiteral("keywords-table"));
    settle(view);
}

TEST_F(KeywordScreensTest, AClickInTheTickCellSwitchesTheTick) {
    const auto shown = showHabitTable();
    KeywordsListView& view = *shown;
    const auto run = habitRun;
    const KeywordRow row = KeywordRow::rows(*run)[2];
    const QModelIndex cell = view.proxy()->mapFromSource(
        view.tableModel()->index(view.tableModel()->rowOf(row.id), int(KeywordColumn::tick)));
    const QPoint centre = view.table()->visualRect(cell).center();
    for (const bool expected : {true, false}) {
        QMouseEvent down(QEvent::MouseButtonPress, centre, view.table()->viewport()->mapToGlobal(centre),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.table()->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, centre, view.table()->viewport()->mapToGlobal(centre),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.table()->viewport(), &up);
        for (const auto& result : run->keywords()) {
            if (result->id() == row.id) {
                EXPECT_EQ(result->selected(), expected);
            }
        }
    }
    settle(view);
}

TEST_F(KeywordScreensTest, TheRowMenuActsOnTheClickedRowOrTheWholeSelection) {
    const auto shown = showHabitTable();
    KeywordsListView& view = *shown;
    const auto run = habitRun;
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    // Of the two lines chosen, the first is ticked and the second not: the menu offers both.
    for (const auto& keyword : run->keywords()) {
        keyword->setSelected(keyword->id() == rows[0].id);
    }
    window.setKeywordSelection({rows[0].id, rows[1].id});
    QCoreApplication::processEvents();

    QMenu* menu = view.rowMenu(window.keywordSelection());
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            labels.append(action->text());
        }
    }
    EXPECT_EQ(labels, (QStringList{"Tick 2 Searches", "Untick 2 Searches", "Copy 2 Searches",
                                   "Track 2 in Rankings", "Delete 2 Searches…"}));
    delete menu;
    EXPECT_EQ(view.rowMenu({}), nullptr);

    view.askToDelete({rows[0].id});
    ASSERT_TRUE(view.pendingDelete().has_value());
    // The question is the sheet's title, the consequence its message.
    const AlertSheet* box = view.findChild<AlertSheet*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Delete “") + rows[0].text + QStringLiteral("”?"));
    EXPECT_EQ(box->message(),
              QStringLiteral("Find Keywords won't suggest it again for the United States. Rankings "
                             "keeps following any you track there."));
    view.confirmDelete();
    EXPECT_EQ(window.keywordSelection(), QSet<QUuid>{rows[1].id});
    EXPECT_EQ(run->keywords().size(), 9);
    settle(view);
}

TEST_F(KeywordScreensTest, TheWindowsFilterNarrowsTheTable) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    KeywordsListView view(context(), run, app);
    view.resize(1000, 500);
    view.show();
    window.setFilter(QStringLiteral("tracker"));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.proxy()->rowCount(), 3);
    window.setFilter(QStringLiteral("nothing like it"));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.proxy()->rowCount(), 0);
    const auto* placeholder = view.table()->findChild<InspectorEmptyState*>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    QStringList texts;
    for (const QLabel* label : placeholder->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("No Results for “nothing like it”"))) << texts.join('|').toStdString();
    EXPECT_EQ(placeholder->geometry(), view.table()->viewport()->geometry());
    QCoreApplication::processEvents();
    test::saveShots(view, QStringLiteral("keywords-table-no-results"));

    // A filter pasted by mistake is quoted cut short, and the title keeps to the table.
    window.setFilter(QString(10'000, QLatin1Char('w')));
    QCoreApplication::processEvents();
    // The earlier placeholder is hidden and waits for its deletion; the shown one is the new one.
    const InspectorEmptyState* cut = nullptr;
    for (const auto* shown : view.table()->findChildren<InspectorEmptyState*>()) {
        cut = shown->isHidden() ? cut : shown;
    }
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut, placeholder);
    int titles = 0;
    for (const QLabel* label : cut->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("No Results"))) {
            ++titles;
            EXPECT_LT(label->text().size(), 60);
            EXPECT_LE(label->height(), 3 * label->fontMetrics().lineSpacing());
        }
    }
    EXPECT_EQ(titles, 1);
    test::saveShots(view, QStringLiteral("keywords-table-no-results-long"));
    window.setFilter(QString());
    QCoreApplication::processEvents();
    // The placeholder leaves the screen at once and is deleted at the next turn.
    EXPECT_TRUE(placeholder->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.table()->findChild<InspectorEmptyState*>(), nullptr);
    settle(view);
}

TEST_F(KeywordScreensTest, ASelectionMadeElsewhereOpensTheInspector) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    window.setKeywordSelection({rows[0].id});
    window.setShowInspector(false);
    KeywordsListView view(context(), run, app);
    view.show();
    // Coming on screen with a selection is no change of it.
    EXPECT_FALSE(window.showInspector());
    // New rows selected by the add sheet, say.
    window.setKeywordSelection({rows[3].id, rows[4].id});
    EXPECT_TRUE(window.showInspector());
    window.setShowInspector(false);
    window.setKeywordSelection({});
    EXPECT_FALSE(window.showInspector());
    settle(view);
}

TEST_F(KeywordScreensTest, ASelectionStaysWithTheRunItWasMadeIn) {
    const std::shared_ptr<TrackedApp> firstApp = app;
    const auto firstRun = addRun(QStringLiteral("us"), habitSearches());
    app = std::make_shared<TrackedApp>(QStringLiteral("1450000002"), QStringLiteral("Tallywise"),
                                       QStringLiteral("Telmar Works"), QStringLiteral("us"),
                                       QString(), QStringLiteral("Count Anything"), QString(),
                                       std::nullopt);
    services->store().mainContext().insert(app);
    const auto secondRun = addRun(QStringLiteral("us"), habitSearchesAndMore(40));
    const std::shared_ptr<TrackedApp> secondApp = app;
    const auto ticks = [](const AnalysisRun& run) {
        QList<bool> ticked;
        for (const auto& result : run.keywords()) {
            ticked.append(result->selected());
        }
        return ticked;
    };
    // Whether the inspector's empty state has come to show the title ("No Search Selected",
    // "n Searches Selected"); one it put away is hidden, one it put up is shown at a later turn.
    const auto inspectorSays = [](const KeywordDetailPane& pane, const QString& title) {
        return test::waitUntil([&pane, &title] {
            for (const auto* state : pane.findChildren<InspectorEmptyState*>()) {
                for (const QLabel* label : state->findChildren<QLabel*>()) {
                    if (label->isVisible() && label->text() == title) {
                        return true;
                    }
                }
            }
            return false;
        });
    };
    // The Keywords section of an app, as its page makes it: the window shows the app's run, with
    // the table and the inspector beside it.
    struct Page {
        std::unique_ptr<KeywordsListView> table;
        std::unique_ptr<KeywordDetailPane> inspector;
    };
    const auto openKeywords = [this](const std::shared_ptr<TrackedApp>& shown,
                                     const std::shared_ptr<AnalysisRun>& run) {
        window.open(shown);
        window.show(RunTab::Keywords);
        window.setCurrentRun(run);
        Page page{std::make_unique<KeywordsListView>(context(), run, shown),
                  std::make_unique<KeywordDetailPane>(context(), run, shown)};
        page.table->resize(1100, 600);
        page.table->show();
        page.inspector->resize(360, 600);
        page.inspector->show();
        QCoreApplication::processEvents();
        page.table->table()->setFocus();
        return page;
    };

    // Every search of the second app chosen with Ctrl+A.
    Page second = openKeywords(secondApp, secondRun);
    press(second.table->table(), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.keywordSelection().size(), 40);
    EXPECT_TRUE(inspectorSays(*second.inspector, QStringLiteral("40 Searches Selected")));
    const QList<bool> secondTicks = ticks(*secondRun);
    const QList<bool> firstTicks = ticks(*firstRun);
    QApplication::clipboard()->setText(QStringLiteral("kept"));

    // Another app shown: its page starts with nothing chosen, and the keys that act on a
    // selection do nothing to either app's searches.
    settle(*second.table);
    second = {};
    Page first = openKeywords(firstApp, firstRun);
    EXPECT_TRUE(window.keywordSelection().isEmpty());
    EXPECT_TRUE(inspectorSays(*first.inspector, QStringLiteral("No Search Selected")));
    EXPECT_TRUE(first.table->table()->selectionModel()->selectedRows().isEmpty());
    press(first.table->table(), Qt::Key_Delete);
    EXPECT_FALSE(first.table->pendingDelete().has_value());
    EXPECT_EQ(first.table->findChild<AlertSheet*>(), nullptr);
    press(first.table->table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    press(first.table->table(), Qt::Key_Space);
    EXPECT_EQ(ticks(*secondRun), secondTicks);
    EXPECT_EQ(ticks(*firstRun), firstTicks);

    // A selection that still names the other run's searches (made by a late answer, say) counts
    // here only for this run's own: the inspector shows the one, and the keys act on it alone.
    const KeywordRow own = KeywordRow::rows(*firstRun).first();
    QSet<QUuid> mixed{own.id};
    for (const KeywordRow& row : KeywordRow::rows(*secondRun)) {
        mixed.insert(row.id);
    }
    window.setKeywordSelection(mixed);
    QCoreApplication::processEvents();
    ASSERT_TRUE(first.inspector->shownId().has_value());
    EXPECT_EQ(*first.inspector->shownId(), own.id);
    press(first.table->table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), own.text);
    press(first.table->table(), Qt::Key_Space);
    EXPECT_EQ(ticks(*secondRun), secondTicks);
    EXPECT_NE(ticks(*firstRun), firstTicks);
    press(first.table->table(), Qt::Key_Delete);
    ASSERT_TRUE(first.table->pendingDelete().has_value());
    EXPECT_EQ(*first.table->pendingDelete(), QSet<QUuid>{own.id});
    auto* question = first.table->findChild<AlertSheet*>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title(), QStringLiteral("Delete “") + own.text + QStringLiteral("”?"));
    question->reject();
    EXPECT_FALSE(first.table->pendingDelete().has_value());
    settle(*first.table);
}

TEST_F(KeywordScreensTest, HeadingsSortResizeWithinBoundsAndTopFiveLeavesTheSort) {
    const auto shown = showHabitTable();
    KeywordsListView& view = *shown;
    const auto run = habitRun;
    QHeaderView* header = view.table()->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), int(KeywordColumn::fit));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Clicked with the mouse: a heading sorts by its column, a second click turns the order
    // round, and the heading that does not sort leaves the sort as it was.
    const std::pair<KeywordColumn, Qt::SortOrder> clicks[] = {
        {KeywordColumn::popularity, Qt::AscendingOrder},
        {KeywordColumn::popularity, Qt::DescendingOrder},
        {KeywordColumn::top5, Qt::DescendingOrder},
    };
    for (const auto& [clicked, order] : clicks) {
        test::clickHeading(*view.table(), int(clicked));
        SCOPED_TRACE(int(clicked));
        EXPECT_EQ(header->sortIndicatorSection(), int(KeywordColumn::popularity));
        EXPECT_EQ(header->sortIndicatorOrder(), order);
        EXPECT_EQ(view.proxy()->sortColumn(), int(KeywordColumn::popularity));
        EXPECT_EQ(view.proxy()->sortOrder(), order);
    }

    const int search = int(KeywordColumn::search);
    for (const auto& [dragged, kept] : QList<std::pair<int, int>>{
             {60, keywordColumnMinimumWidth(KeywordColumn::search)}, {500, 360}, {240, 240}}) {
        header->resizeSection(search, dragged);
        EXPECT_EQ(header->sectionSize(search), kept) << dragged;
    }
    for (const KeywordColumn column : {KeywordColumn::tick, KeywordColumn::fit,
                                       KeywordColumn::popularity, KeywordColumn::difficulty,
                                       KeywordColumn::chance, KeywordColumn::rank,
                                       KeywordColumn::top5}) {
        EXPECT_EQ(header->sectionResizeMode(int(column)), QHeaderView::Fixed) << int(column);
        EXPECT_EQ(header->sectionSize(int(column)), keywordColumnWidth(column)) << int(column);
    }
    settle(view);
}

TEST_F(KeywordScreensTest, TheTableFillsItsPaneWithoutScrollingSideways) {
    const auto shown = showHabitTable();
    KeywordsListView& view = *shown;
    QTableView* table = view.table();
    QHeaderView* header = table->horizontalHeader();
    // The pane beside the sidebar at the default window width, and wider ones; and the
    // narrowest the page lets the table be before its inspector gives way.
    for (const int width : {keywordTableNarrowest(), 1123, 1363, 1900}) {
        SCOPED_TRACE(width);
        view.resize(width, 700);
        QCoreApplication::processEvents();
        const int pane = table->viewport()->width();
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        const int rank = int(KeywordColumn::rank);
        EXPECT_LE(header->sectionViewportPosition(rank) + header->sectionSize(rank), pane);
        EXPECT_EQ(header->length(), pane);
        for (const KeywordColumn column : allKeywordColumns) {
            EXPECT_GE(header->sectionSize(int(column)), keywordColumnMinimumWidth(column))
                << int(column);
            EXPECT_GE(header->sectionSize(int(column)), header->sectionSizeHint(int(column)))
                << int(column);
        }
    }
    settle(view);
}

// Offline, a cell loads only while its own search is looked up: once the table's look-ups have
// failed its cells show their dash, and keep it while the stores look up other searches of the
// storefront, as another page does.
// Asking the App Store about the apps the first lines show loads the network library on the
// window's thread: the ask waits until the window has drawn its screen whole, and then goes out.
TEST_F(KeywordScreensTest, TheTopAppsAreAskedAboutOnceTheWindowsScreenIsWhole) {
    habitRun = addRun(QStringLiteral("us"), habitSearches());
    QWidget window;
    window.resize(1300, 760);
    auto* layout = new QVBoxLayout(&window);
    auto* view = new KeywordsListView(context(), habitRun, app, &window);
    // A part of the window still reading keeps its screen from being whole.
    auto* reading = new QWidget(&window);
    ShownWhole::setWaiting(*reading, true);
    layout->addWidget(view);
    layout->addWidget(reading);
    window.show();
    KeywordTableModel* model = view->tableModel();
    QSet<QString> shownApps;
    const auto linesShowApps = [model, &shownApps] {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (!model->isHeader(row)) {
                for (const KeywordTopApp& top : model->lineAt(row).topApps) {
                    shownApps.insert(top.id);
                }
            }
        }
        return !shownApps.isEmpty();
    };
    // The apps the lines show, among those the App Store was asked about so far (the screen's
    // other lookups, such as the app's own facts, are not this one).
    const auto askedAbout = [this, &shownApps] {
        QStringList asked;
        for (const test::ReceivedRequest& request :
             server.requests("GET", QStringLiteral("/lookup"))) {
            for (const QString& id : request.queryValue(QStringLiteral("id")).split(u',')) {
                if (shownApps.contains(id)) {
                    asked.append(id);
                }
            }
        }
        return asked;
    };
    ASSERT_TRUE(test::waitUntil(linesShowApps));
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(askedAbout().isEmpty()) << askedAbout().join(u',').toStdString();

    ShownWhole::setWaiting(*reading, false);
    window.update();
    EXPECT_TRUE(test::waitUntil([&askedAbout] { return !askedAbout().isEmpty(); }));
    settle(*view);
}

// An icon that arrives paints the top apps' column again, all of it that shows, and leaves the
// table's other columns as they were.
TEST_F(KeywordScreensTest, AnArrivingIconPaintsTheTopAppsColumnAgain) {
    const std::unique_ptr<KeywordsListView> view = showHabitTable();
    ASSERT_TRUE(test::waitUntil([&view] { return !view->lookingUp(); }));
    auto* icons = view->findChild<IconCache*>();
    ASSERT_NE(icons, nullptr);
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    struct PaintedRegion : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                region += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    } painted;
    QTableView* table = view->table();
    table->viewport()->installEventFilter(&painted);
    emit icons->arrived();
    ASSERT_TRUE(test::waitUntil([&painted] { return !painted.region.isEmpty(); }));
    const auto shown = [table](KeywordColumn column) {
        return QRect(table->columnViewportPosition(int(column)), 0,
                     table->columnWidth(int(column)), table->viewport()->height());
    };
    EXPECT_TRUE(painted.region.contains(shown(KeywordColumn::top5)));
    for (const KeywordColumn other : {KeywordColumn::search, KeywordColumn::fit, KeywordColumn::trend}) {
        EXPECT_FALSE(painted.region.intersects(shown(other))) << int(other);
    }
    table->viewport()->removeEventFilter(&painted);
    settle(*view);
}

TEST_F(KeywordScreensTest, OfflineCellsSettleOnADashAndStay) {
    const QUrl offline = test::FakeHttpServer::refusingUrl();
    services = std::make_unique<AppServices>(
        ModelContainer::inMemory(Schema::current()),
        std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("offline.ini"))),
        std::make_shared<MemoryStore>(), AppServices::Endpoints{offline, offline, offline});
    services->store().mainContext().insert(app);
    const auto shown = showHabitTable();
    KeywordsListView& view = *shown;
    auto* model = view.findChild<KeywordTableModel*>();
    ASSERT_NE(model, nullptr);
    const auto loading = [model] {
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->isHeader(row)) {
                continue;
            }
            const KeywordLine& line = model->lineAt(row);
            if (line.lookingUpTop || line.readingSuggestions) {
                rows.append(line.row.text);
            }
        }
        return rows;
    };
    ASSERT_TRUE(test::waitUntil([&] { return !view.lookingUp() && loading().isEmpty(); }));

    QStringList flipped;
    QObject::connect(model, &QAbstractItemModel::dataChanged, &view,
                     [&] { flipped.append(loading()); });
    AnalysisSession& analysis = services->analysis();
    const QStringList others{QStringLiteral("sleep sounds"), QStringLiteral("white noise")};
    test::runTask(analysis.popularity().fill(others, QStringLiteral("us")));
    test::runTask(analysis.searchTops().startJudgedFill(QStringLiteral("us"), others, false));
    view.table()->viewport()->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(flipped.isEmpty()) << flipped.join(u',').toStdString();
    EXPECT_TRUE(loading().isEmpty());
    settle(view);
}

TEST_F(KeywordScreensTest, ARefusingSuggestionServiceEndsTheLoadingAndItsShine) {
    // Time stands still: the suggestion service's pace of 150 a minute never lets a fill through
    // more searches than that by itself.
    ManualClock clock;
    Clock::setCurrent(&clock);
    const ScopeExit systemTime([] { Clock::setCurrent(nullptr); });
    services = std::make_unique<AppServices>(
        ModelContainer::inMemory(Schema::current()),
        std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("refused.ini"))),
        std::make_shared<MemoryStore>(),
        AppServices::Endpoints{server.baseUrl(), test::FakeHttpServer::refusingUrl(),
                               server.baseUrl()});
    services->store().mainContext().insert(app);
    const auto run = addRun(QStringLiteral("us"), habitSearchesAndMore(AppStoreClient::hintsRpm + 50));
    KeywordsListView view(context(), run, app);
    view.resize(1300, 700);
    view.show();
    KeywordDetailPane inspector(context(), run, app);
    inspector.resize(360, 900);
    inspector.show();
    const KeywordRow first = KeywordRow::rows(*run).first();
    window.setKeywordSelection({first.id});
    KeywordTableModel& model = *view.tableModel();
    const auto loading = [&model] {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            const bool header = model.isHeader(row);
            if (!header && (model.lineAt(row).lookingUpTop || model.lineAt(row).readingSuggestions)) {
                rows.append(model.lineAt(row).row.text);
            }
        }
        return rows;
    };
    // The first refused request tells that the service cannot be reached: the fills end there.
    ASSERT_TRUE(test::waitUntil([&] { return !view.lookingUp(); }));
    QCoreApplication::processEvents();
    AnalysisSession& analysis = services->analysis();
    EXPECT_FALSE(analysis.popularity().filling().contains(QStringLiteral("us")));
    EXPECT_TRUE(analysis.popularity().probing().isEmpty());
    EXPECT_TRUE(loading().isEmpty()) << loading().join(u',').toStdString();
    // The cells and the inspector say what a search not looked up says.
    const int line = model.rowOf(first.id);
    EXPECT_EQ(model.index(line, int(KeywordColumn::popularity)).data(KeywordTableModel::HelpRole).toString(),
              QStringLiteral("Not looked up yet."));
    ASSERT_TRUE(inspector.shown().has_value());
    EXPECT_EQ(inspector.shown()->popularity.status, QStringLiteral("Not looked up yet."));
    // Nothing is loading, so nothing shines: the table's shine stops at its next frame.
    auto* delegate = qobject_cast<KeywordTableDelegate*>(view.table()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    ASSERT_NE(delegate->shimmer(), nullptr);
    view.table()->viewport()->update();
    EXPECT_TRUE(test::waitUntil([delegate] { return !delegate->shimmer()->isShining(); }));
    test::saveShots(view, QStringLiteral("keywords-table-suggestions-refused"));
    test::saveShots(inspector, QStringLiteral("keywords-inspector-suggestions-refused"));
    settle(view);
    test::settleServices(*services);
}

TEST_F(KeywordScreensTest, TheRunPageFollowsTheSectionAndTicksANewRunOnce) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    RunView page(context(), run, app);
    page.resize(1200, 800);
    page.show();
    EXPECT_NE(qobject_cast<PlanView*>(page.screen()), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(run->selectionInitialized());
    QCoreApplication::processEvents();
    test::saveShots(page, QStringLiteral("keywords-run-plan"));
    // Hidden, the table below starts no fill of the stores.
    page.hide();
    window.setSection(RunTab::Keywords);
    EXPECT_NE(qobject_cast<KeywordsListView*>(page.screen()), nullptr);
    window.setSection(RunTab::Rankings);
    EXPECT_NE(qobject_cast<PlanView*>(page.screen()), nullptr);
}

TEST_F(KeywordScreensTest, AStoredRunIsReadAsideWhileThePageShowsItIsLoading) {
    const auto run = storedHabitRun();
    ASSERT_NE(run, nullptr);
    // The read waits in the held pool, so the page is seen while it reads, however quick the
    // worker would be.
    test::PoolHold hold;
    RunView page(context(), run, app);
    page.resize(1200, 800);
    page.show();
    EXPECT_TRUE(page.isLoading());
    EXPECT_EQ(page.screen(), nullptr);
    hold.release();
    ASSERT_TRUE(test::waitUntil([&page] { return !page.isLoading(); }));
    EXPECT_FALSE(page.hasFailed());
    EXPECT_NE(qobject_cast<PlanView*>(page.screen()), nullptr);
    EXPECT_EQ(RunRows::of(run)->rows().size(), habitSearches().size());
    EXPECT_TRUE(run->selectionInitialized());
    // The rows came with the results: the table shows them at once.
    window.setSection(RunTab::Keywords);
    auto* table = qobject_cast<KeywordsListView*>(page.screen());
    ASSERT_NE(table, nullptr);
    EXPECT_GT(table->tableModel()->rows().size(), 0);
    settle(*table);
}

TEST_F(KeywordScreensTest, ALargeRunReadBeforeShowsAtOnceWhileItsChangeIsScored) {
    const auto run = addRun(QStringLiteral("us"), habitSearchesAndMore(RunRows::asideResults));
    const std::shared_ptr<RunRows> rows = RunRows::of(run);
    const QList<KeywordRow> before = rows->rows();
    run->keywords().constLast()->setIntent(0.95);
    ASSERT_FALSE(rows->isRead());
    // A page opened meanwhile shows the rows it has instead of loading again.
    RunView page(context(), run, app);
    EXPECT_FALSE(page.isLoading());
    EXPECT_NE(qobject_cast<PlanView*>(page.screen()), nullptr);
    ASSERT_TRUE(test::waitUntil([&rows] { return rows->isRead(); }));
    EXPECT_NE(rows->rows(), before);
}

// A tick in the table of a large run while a worker scores its change is never undone on
// screen: not by the rows kept meanwhile, nor by the worker's when they arrive.
TEST_F(KeywordScreensTest, ATickInALargeRunBeingScoredStaysTicked) {
    const auto run = addRun(QStringLiteral("us"), habitSearchesAndMore(RunRows::asideResults));
    KeywordsListView view(context(), run, app);
    view.resize(1300, 700);
    view.show();
    const std::shared_ptr<RunRows> rows = RunRows::of(run);
    ASSERT_TRUE(rows->isRead());
    // The worker is handed a copy of the results made before the tick, and waits in the held
    // pool until the tick is made, however quick it would be.
    test::PoolHold hold;
    run->keywords().constLast()->setIntent(0.95);
    rows->rows();
    ASSERT_FALSE(rows->isRead());
    KeywordTableModel& model = *view.tableModel();
    const QUuid id = run->keywords().constFirst()->id();
    const auto tickShown = [&model, &id] {
        return model.index(model.rowOf(id), int(KeywordColumn::tick)).data(Qt::CheckStateRole) ==
               Qt::Checked;
    };
    QList<bool> shownAtEachRedraw;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&] { shownAtEachRedraw.append(tickShown()); });
    QObject::connect(&model, &QAbstractItemModel::modelReset,
                     [&] { shownAtEachRedraw.append(tickShown()); });
    ASSERT_TRUE(model.setData(model.index(model.rowOf(id), int(KeywordColumn::tick)), Qt::Checked,
                              Qt::CheckStateRole));
    EXPECT_FALSE(rows->isRead());
    EXPECT_TRUE(tickShown());
    hold.release();
    ASSERT_TRUE(test::waitUntil([&] {
        return rows->isRead() && model.rows().constData() == rows->rows().constData();
    }));
    EXPECT_TRUE(run->keywords().constFirst()->selected());
    EXPECT_TRUE(tickShown());
    EXPECT_FALSE(shownAtEachRedraw.contains(false));
    settle(view);
}

// A click on a store figure's heading of a large table moves the indicator at once; the rows
// follow once their figures are read.
TEST_F(KeywordScreensTest, ALargeTableShowsTheSortAtOnceAndSortsWhenItsFiguresAreRead) {
    const auto run =
        addRun(QStringLiteral("us"), habitSearchesAndMore(KeywordTableModel::sliceRows + 1));
    KeywordsListView view(context(), run, app);
    view.resize(1300, 700);
    view.show();
    view.table()->sortByColumn(int(KeywordColumn::difficulty), Qt::AscendingOrder);
    EXPECT_EQ(view.table()->horizontalHeader()->sortIndicatorSection(),
              int(KeywordColumn::difficulty));
    ASSERT_TRUE(test::waitUntil([&view] {
        return view.proxy()->sortColumn() == int(KeywordColumn::difficulty);
    }));
    EXPECT_FALSE(view.proxy()->heldSort().has_value());
    settle(view);
}

// A large run's sort by a store's figure reads the figures on a worker from a copy of the
// stores; the order it lands on is the one the stores themselves give, for every such column,
// each way, with the selected search still selected.
TEST_F(KeywordScreensTest, ALargeTableSortedAsideIsInTheOrderTheStoresGive) {
    const auto run =
        addRun(QStringLiteral("us"), habitSearchesAndMore(KeywordTableModel::sliceRows + 1));
    const QString storefront = run->storefront();
    AnalysisSession& session = services->analysis();
    // Figures for some searches, each column's set its own, so that no two sorts agree.
    QHash<QString, SearchTop> tops;
    QList<RankPoint> points;
    for (qsizetype index = 0; index < run->keywords().size(); ++index) {
        const QString text = run->keywords().at(index)->text();
        if (index % 3 == 0) {
            SearchTop top;
            top.date = QStringLiteral("2026-03-05");
            for (int place = 0; place < 10; ++place) {
                const QString id = place == int(index % 13) ? app->appId()
                                                            : QString::number(900 + place);
                top.entries.append({id, QStringLiteral("App %1").arg(place),
                                    qint64((index * 37 + place * 1000) % 90000), QString(), {}});
                top.names.append(QStringLiteral("%1 app %2").arg(text).arg(place));
            }
            top.resultCount = 40 + int(index % 150);
            tops.insert(SearchTopStore::searchKey(storefront, text), top);
        }
        if (index % 4 == 0) {
            PopularitySignals found;
            found.term = text;
            found.minPrefix = 2 + index % 7;
            found.posMin = index % 5;
            found.posFull = index % 3;
            found.nFull = 8;
            found.posWord = index % 6;
            found.date = QStringLiteral("2026-03-05");
            session.popularity().record(found, storefront, text);
        }
        if (index % 5 == 0) {
            const QString search = text.toLower();
            points.append({QStringLiteral("2026-03-01"), storefront.toLower(), search,
                           qint64(1 + index % 90)});
            points.append({QStringLiteral("2026-03-05"), storefront.toLower(), search,
                           index % 10 == 0 ? std::optional<qint64>() : qint64(1 + index % 70)});
        }
    }
    session.searchTops().setTops(tops);
    session.searchTops().setOwnRatings({{SearchTopStore::appKey(app->appId(), storefront), 3000}});
    session.ranks().setPoints({{app->appId(), points}});

    // Not shown, so that no look-up changes the stores meanwhile.
    KeywordsListView view(context(), run, app);
    view.resize(1300, 700);
    QTableView* table = view.table();
    KeywordTableProxy& proxy = *view.proxy();
    const auto& model = static_cast<const KeywordTableModel&>(*proxy.sourceModel());
    const QModelIndex chosen = proxy.index(7, int(KeywordColumn::search));
    const QString chosenText = chosen.data().toString();
    table->selectionModel()->setCurrentIndex(
        chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // Whether the lines go by the column's number as the stores give it, ties in the run's
    // order; a difficulty worked out directly rather than remembered.
    const KeywordStores stores{session.ranks(), session.searchTops(), session.popularity(),
                               session.appInfo(), nullptr};
    const auto inStoresOrder = [&](KeywordColumn column, Qt::SortOrder order) {
        std::optional<std::pair<double, int>> before;
        for (int place = 0; place < proxy.rowCount(); ++place) {
            const int source = proxy.mapToSource(proxy.index(place, 0)).row();
            const int line = model.lineIndexOf(source);
            if (line < 0) {
                before.reset();
                continue;
            }
            const KeywordRow& row = model.rows().at(line);
            const double number = keywordSortNumber(
                KeywordLine::figures(row, KeywordSearchKeys::of(row, storefront), app->appId(),
                                     storefront, stores, column),
                column);
            const std::pair<double, int> key{order == Qt::AscendingOrder ? number : -number,
                                             line};
            if (before && !(*before < key)) {
                return false;
            }
            before = key;
        }
        return true;
    };
    for (const KeywordColumn column : allKeywordColumns) {
        if (!keywordColumnReadsStores(column) || !keywordColumnSortable(column)) {
            continue;
        }
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(testing::Message() << int(column) << " " << int(order));
            table->sortByColumn(int(column), order);
            ASSERT_TRUE(test::waitUntil(
                [&] {
                    return proxy.sortColumn() == int(column) && proxy.sortOrder() == order &&
                           !model.makingSortNumbers() && inStoresOrder(column, order);
                }));
            EXPECT_EQ(table->selectionModel()->selectedRows(int(KeywordColumn::search)).value(0)
                          .data()
                          .toString(),
                      chosenText);
            EXPECT_EQ(table->currentIndex().siblingAtColumn(int(KeywordColumn::search)).data()
                          .toString(),
                      chosenText);
        }
    }
    // Its figures in a pane as narrow as the default window leaves beside the inspector.
    view.resize(760, 560);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    test::saveShots(view, QStringLiteral("keywords-large-run-narrow-pane"));
    settle(view);
}

TEST_F(KeywordScreensTest, AStoredRunThatCannotBeReadSaysWhyInsteadOfLoading) {
    const auto run = storedHabitRun();
    ASSERT_NE(run, nullptr);
    // The file goes away under the open store: a second reader finds nothing to open.
    ASSERT_TRUE(QFile::remove(storePath()));
    RunView page(context(), run, app);
    page.resize(1200, 800);
    page.show();
    // The reason comes up in the loading state's place.
    ASSERT_TRUE(test::waitUntil([&page] {
        const auto* state = page.findChild<EmptyStateView*>();
        return state != nullptr && state->isVisible();
    }));
    EXPECT_TRUE(page.hasFailed());
    EXPECT_FALSE(page.isLoading());
    EXPECT_EQ(page.screen(), nullptr);
    const auto* state = page.findChild<EmptyStateView*>();
    QStringList texts;
    for (const QLabel* label : state->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Could not read this analysis")))
        << texts.join(u'|').toStdString();
    // The loading state's spinner may wait for its deletion a turn longer; none is shown.
    const QList<MiniSpinner*> spinners = page.findChildren<MiniSpinner*>();
    EXPECT_TRUE(std::none_of(spinners.begin(), spinners.end(),
                             [](const MiniSpinner* spinner) { return spinner->isVisible(); }));
    // Nothing was ticked in a run whose searches were never read.
    EXPECT_FALSE(run->selectionInitialized());
    // A section change keeps the reason up.
    window.setSection(RunTab::Keywords);
    EXPECT_EQ(page.screen(), nullptr);
}

TEST_F(KeywordScreensTest, TheInspectorShowsOneSearchOrSaysWhyNot) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    KeywordDetailPane pane(context(), run, app);
    pane.resize(340, 900);
    pane.show();
    EXPECT_FALSE(pane.shownId().has_value());
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    window.setKeywordSelection({rows[0].id});
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.shownId(), rows[0].id);
    QCoreApplication::processEvents();
    test::saveShots(pane, QStringLiteral("keywords-inspector"));
    window.setKeywordSelection({rows[0].id, rows[1].id});
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane.shownId().has_value());
}

TEST_F(KeywordScreensTest, TheAddSheetSaysWhatATypedListWillAdd) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    JudgeSearchesSheet sheet(context(), run, app);
    sheet.show();
    // Typed, as a person would, so the sheet hears of it.
    static_cast<QPlainTextEdit*>(sheet.field()->editor())
        ->insertPlainText(QStringLiteral("sleep log, habit tracker"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.status()->text(), QStringLiteral("1 is already in this analysis. 1 search to add."));
    EXPECT_TRUE(sheet.addButton()->isEnabled());
    // The field is captioned as every form's fields are.
    const auto* caption = sheet.findChild<FieldLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Searches"));
    QCoreApplication::processEvents();
    test::saveShots(sheet, QStringLiteral("keywords-add-searches"));
    sheet.reject();
    EXPECT_FALSE(sheet.isJudging());
}

TEST_F(KeywordScreensTest, ReturnInTheAddSheetAddsAndShiftReturnBreaksTheLine) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    JudgeSearchesSheet sheet(context(), run, app);
    sheet.show();
    auto* editor = static_cast<QPlainTextEdit*>(sheet.field()->editor());
    editor->setFocus();
    // Nothing to add: Return neither starts anything nor breaks the line.
    press(editor, Qt::Key_Return);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_EQ(sheet.status()->text(), QStringLiteral("Separate searches with commas or new lines."));

    editor->insertPlainText(QStringLiteral("sleep log"));
    press(editor, Qt::Key_Return, Qt::ShiftModifier);
    editor->insertPlainText(QStringLiteral("step counter"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.addButton()->text(), QStringLiteral("Add 2 Searches"));
    EXPECT_FALSE(sheet.spinner()->isVisible());
    // Without an account the judging stops at once and says why; it did start.
    press(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.isJudging());
    EXPECT_NE(sheet.status()->text(), QStringLiteral("2 searches to add."));
    EXPECT_FALSE(sheet.status()->text().isEmpty());
    EXPECT_EQ(AddSearchesPlan::of(editor->toPlainText(), *run).toAdd.size(), 2);
    sheet.reject();
}

} // namespace
} // namespace vantora
