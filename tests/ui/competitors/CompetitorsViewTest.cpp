#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "CompetitorsFixture.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "tracking/WatchStore.h"
#include "support/ui/Child.h"
#include "support/ui/ContrastRatio.h"
#include "support/ui/HeadingClick.h"
#include "support/ui/WidgetShots.h"
#include "ui/competitors/CompetitorTexts.h"
#include "ui/competitors/CompetitorsTabState.h"
#include "ui/competitors/CompetitorsTableModel.h"
#include "ui/competitors/CompetitorsView.h"
#include "ui/kit/CurrentRowOutline.h"
#include "ui/kit/GlassPanel.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlainText.h"

namespace vantora {
namespace {

// The verdict is passed as a JSON value so that a null can be stored, which stands for an app
// nobody judged.
QJsonObject storedCompetitor(const QString& id, const QString& name, QJsonValue sameKind,
                             int hits, int ratings) {
    return {{"app_id", id}, {"name", name}, {"same_kind", sameKind}, {"hits", hits},
            {"ratings", ratings}};
}

// Separators become a dash, so one list comparison covers the entries, their order and their
// grouping.
QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    return texts;
}

// Stores three competitors whose order differs by column: by verdict they run 12, 11, 13, by
// ratings 12, 13, 11. App 13 has no verdict and app 11 has zero ratings, which brings the empty
// cases into every sort. The name "Beta & Co" tests the handling of an ampersand in menus and on
// the clipboard.
class CompetitorsViewTest : public test::CompetitorsFixture {
protected:
    CompetitorsViewTest() {
        storeCompetitors({storedCompetitor("11", "Alpha", 0.61, 1, 0),
                          storedCompetitor("12", "Beta & Co", 0.93, 2, 12345),
                          storedCompetitor("13", "Gamma", QJsonValue(), 1, 20)},
                         {"photo editor", "collage maker"});
    }

    QStringList shownIds(const CompetitorsView& view) const {
        QStringList ids;
        for (int line = 0; line < view.tableModel()->rowCount(); ++line) {
            const auto* row = view.tableModel()->rowAt(line);
            // A line without a row is a section title, written as "#" so that its place is checked
            // along with the ids.
            ids.append(row ? row->entry.id : QStringLiteral("#"));
        }
        return ids;
    }

    // Clicks a column's title as the user does to sort by it.
    static void clickColumnTitle(CompetitorsView& view, CompetitorColumn column) {
        // The enum's values are the column positions, here and wherever the tests cast a column to
        // int.
        test::clickHeading(*test::child<QTableView>(view), int(column));
    }
};

TEST(CompetitorTextsTest, CellsAndAddresses) {
    CompetitorEntry judged{"1", "A", 0.456, 1, 0};
    // 0.456 is rounded to the nearest percent, giving 46.
    EXPECT_EQ(CompetitorTexts::kindCell(judged, false).text, QStringLiteral("46%"));
    EXPECT_EQ(CompetitorTexts::kindCell(judged, false).help,
              QStringLiteral("Vantora judged it 46% likely to be the same kind of app as yours"));
    CompetitorEntry open{"2", "B", std::nullopt, 1, 0};
    // An app without a verdict has two looks: while judging runs the cell shows that, otherwise it
    // shows a dash and "Not judged".
    EXPECT_EQ(CompetitorTexts::kindCell(open, true).look, CompetitorTexts::KindCell::Look::judging);
    EXPECT_EQ(CompetitorTexts::kindCell(open, false).text, QStringLiteral("–"));
    EXPECT_EQ(CompetitorTexts::kindCell(open, false).help, QStringLiteral("Not judged"));
    const QStringList seeds{"photo editor", "collage maker"};
    EXPECT_EQ(CompetitorTexts::searchesText(1, seeds), QStringLiteral("1 of 2"));
    EXPECT_TRUE(CompetitorTexts::searchesHelp(1, seeds).endsWith(
        QStringLiteral("to find who you compete with: photo editor, collage maker.")));
    EXPECT_EQ(CompetitorTexts::ratingsText(0), QStringLiteral("–"));
    EXPECT_EQ(CompetitorTexts::ratingsText(12345), QStringLiteral("12,345"));
    EXPECT_EQ(CompetitorTexts::progressText(false, 13), QStringLiteral("Judging 13 apps…"));
    // The first 20 apps are already on the page, so of 51 the button offers 31.
    EXPECT_EQ(CompetitorTexts::showMoreText(51), QStringLiteral("Show 31 More Apps"));
    // The key holds the storefront in lower case, so "US" and "us" name the same watched app. The
    // address further down needs the opposite, upper case.
    EXPECT_EQ(CompetitorTexts::watchKey("123", "US"), QStringLiteral("123|us"));
    // Qt reads a single ampersand in an action's title as the mark of a shortcut key; doubling it
    // makes the character itself appear.
    EXPECT_EQ(PlainText::actionTitle("Tom & Jerry"), QStringLiteral("Tom && Jerry"));
    const auto tower = CompetitorTexts::sensorTowerURL("123", "gb");
    ASSERT_TRUE(tower);
    EXPECT_TRUE(tower->path().endsWith(QStringLiteral("/overview/123")));
    EXPECT_EQ(tower->query(), QStringLiteral("country=GB"));
}

TEST_F(CompetitorsViewTest, ShowsTheConfirmedSortedByKindAndSelectsTheFirst) {
    serveApps({});
    CompetitorsView view(context(), run, app);
    view.resize(760, 420);
    view.show();
    // The highest verdict comes first (0.93, then 0.61) and the app without one comes last.
    EXPECT_EQ(shownIds(view), (QStringList{"#", "12", "11", "13"}));
    EXPECT_EQ(window.competitorSelection(), QStringLiteral("12"));
    const QModelIndex ratings = view.tableModel()->index(1, int(CompetitorColumn::ratings));
    EXPECT_EQ(ratings.data().toString(), QStringLiteral("12,345"));
    EXPECT_EQ(view.tableModel()->index(3, int(CompetitorColumn::kind)).data().toString(),
              QStringLiteral("–"));

    // The first click on the ratings title sorts from high to low, 12345, 20, 0; the second click
    // turns that round.
    clickColumnTitle(view, CompetitorColumn::ratings);
    EXPECT_EQ(shownIds(view), (QStringList{"#", "12", "13", "11"}));
    clickColumnTitle(view, CompetitorColumn::ratings);
    EXPECT_EQ(shownIds(view), (QStringList{"#", "11", "13", "12"}));

    // A section's title is read as a heading.
    QStringList headings;
    for (const HeadingLabel* heading : view.findChildren<HeadingLabel*>()) {
        // Visibility is asked relative to the view, so headings hidden inside it do not count.
        if (heading->isVisibleTo(&view)) {
            headings.append(heading->text());
        }
    }
    EXPECT_EQ(headings, QStringList{QStringLiteral("Confirmed competitors")});
    for (const KitLabel* count : view.findChildren<KitLabel*>("sectionCount")) {
        EXPECT_EQ(count->font().pixelSize(), 12);
    }
    // A narrowed column stops at its own least width.
    QHeaderView* header = test::child<QTableView>(view)->horizontalHeader();
    const struct {
        CompetitorColumn column;
        int least;
    } columns[] = {{CompetitorColumn::kind, 70},
                   {CompetitorColumn::searches, 84},
                   {CompetitorColumn::ratings, 70},
                   {CompetitorColumn::watch, 108}};
    for (const auto& c : columns) {
        // Ten pixels is below every minimum in the list, so the size read back is the column's own
        // limit.
        header->resizeSection(int(c.column), 10);
        EXPECT_EQ(header->sectionSize(int(c.column)), c.least) << int(c.column);
    }
}

// The App column fills what the others leave and never goes below 180: in a narrow pane the
// table scrolls sideways to keep it; at the default window (1360 less the sidebar's 236), with
// or without the inspector's 380 and its 5-pixel handle beside it, it does not.
TEST_F(CompetitorsViewTest, TheAppColumnKeepsItsLeastWidth) {
    serveApps({});
    CompetitorsView view(context(), run, app);
    // The widths come to 480, 739 and 1124. They are tried on one view from narrow to wide, so the
    // App column also has to grow again after it was held at 180.
    const struct {
        int width;
        bool scrolls;
    } cases[] = {{480, true}, {1360 - 236 - 5 - 380, false}, {1360 - 236, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        view.resize(c.width, 420);
        view.show();
        // The new size has to pass through the event loop before column widths and scroll range
        // can be relied on.
        QApplication::processEvents();
        auto* table = test::child<QTableView>(view);
        QHeaderView* header = table->horizontalHeader();
        EXPECT_GE(header->sectionSize(int(CompetitorColumn::app)), 180);
        EXPECT_EQ(header->sectionSize(int(CompetitorColumn::watch)), 112);
        EXPECT_EQ(table->horizontalScrollBar()->maximum() > 0, c.scrolls);
        if (c.scrolls) {
            EXPECT_EQ(header->sectionSize(int(CompetitorColumn::app)), 180);
        } else {
            // Without scrolling, the columns together must fill the viewport exactly, with neither
            // a gap nor an overhang.
            EXPECT_EQ(header->length(), table->viewport()->width());
        }
    }
}

// Reached by Tab, the table outlines its current row, and the outline follows the arrows.
TEST_F(CompetitorsViewTest, TheTableReachedByTabOutlinesItsCurrentRow) {
    serveApps({});
    CompetitorsView view(context(), run, app);
    view.resize(760, 420);
    view.show();
    // Qt gives keyboard focus to a widget of the active window, so the view is made active before
    // the first Tab.
    QApplication::setActiveWindow(&view);
    auto* table = view.findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    QTest::keyClick(&view, Qt::Key_Tab);
    // The number of stops before the table is left open, so controls may be added ahead of it. The
    // bound of 20 ends the search if Tab never reaches the table.
    for (int press = 0; press < 20 && QApplication::focusWidget() != table; ++press) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), table);
    auto* outline = table->findChild<CurrentRowOutline*>();
    ASSERT_NE(outline, nullptr);
    const int first = table->currentIndex().row();
    EXPECT_EQ(outline->outlineRect().top(), table->rowViewportPosition(first));
    QTest::keyClick(table, Qt::Key_Down);
    const int row = table->currentIndex().row();
    // This guards the next check: if the arrow had not moved the current row, comparing positions
    // would prove nothing about the outline following it.
    EXPECT_NE(row, first);
    EXPECT_EQ(outline->outlineRect().top(), table->rowViewportPosition(row));
    test::saveShots(view, QStringLiteral("competitors-table-focused"));
    // Row positions are relative to the viewport, but grab() takes table coordinates, which also
    // include the header. Without the mapping the picture would show the wrong strip.
    const QRect band(table->viewport()->mapTo(table, QPoint(0, table->rowViewportPosition(row))),
                     QSize(table->viewport()->width(), table->rowHeight(row)));
    const QImage focused = table->grab(band).toImage();
    // Dropping the focus removes the outline and leaves the row where it is, so both pictures
    // cover the same strip and can be compared pixel by pixel.
    table->clearFocus();
    EXPECT_TRUE(outline->outlineRect().isEmpty());
    const QImage unfocused = table->grab(band).toImage();
    // The outline runs along the row's top and bottom: at least a row's width of pixels that
    // stand out 3:1 from the row without it.
    int outlined = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            // Equal colours have a contrast of 1, so text and background that did not change add
            // nothing to the count.
            outlined += test::contrastRatio(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3
                            ? 1
                            : 0;
        }
    }
    EXPECT_GE(outlined, band.width());
}

TEST_F(CompetitorsViewTest, AFilterWithoutMatchesShowsTheNoResultsState) {
    serveApps({});
    CompetitorsView view(context(), run, app);
    view.show();
    window.setFilter(QStringLiteral("zzz"));
    const auto* table = view.findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    // A rebuilt page hides its old state and deletes it a turn later, so only the shown one
    // telling the filter counts.
    const auto state = [&view]() -> InspectorEmptyState* {
        for (auto* shown : view.findChildren<InspectorEmptyState*>()) {
            const auto labels = shown->findChildren<QLabel*>();
            const bool tellsFilter = std::ranges::any_of(labels, [](const QLabel* label) {
                return label->text() == QStringLiteral("No Results for “zzz”");
            });
            if (!shown->isHidden() && tellsFilter) {
                return shown;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil([&] { return state() != nullptr; }));
    // The state lies over the table, whose column titles stay in view.
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(state()->isVisible());
    // Equal geometry shows that the state covers the table exactly instead of pushing it aside.
    EXPECT_EQ(state()->geometry(), table->geometry());
    window.setFilter(QString());
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil([&] { return state() == nullptr; }));
}

TEST_F(CompetitorsViewTest, MenuFollowsTheFactsAndTheWatchList) {
    // Only app 12 has a record in the store, so app 11 stays one whose facts are unknown.
    serveApps({appRecord(12, "Beta & Co", 12345)});
    CompetitorsView view(context(), run, app);
    view.show();
    AppInfoStore& infos = services->analysis().appInfo();
    // The menu depends on the fetched record, so it is built after the record has arrived; earlier
    // it would lack the App Store entry.
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil([&] { return infos.infos().contains("12"); }));

    std::unique_ptr<QMenu> menu(view.rowMenu("12", nullptr));
    EXPECT_EQ(menuTexts(menu.get()),
              (QStringList{"Open in App Store", "Open in Sensor Tower", "—", "Watch", "—", "Copy Name"}));
    // An empty id, as a section title has, gives no menu.
    EXPECT_EQ(view.rowMenu(QString(), nullptr), nullptr);
    std::unique_ptr<QMenu> unknown(view.rowMenu("11", nullptr));
    EXPECT_EQ(menuTexts(unknown.get()),
              (QStringList{"Open in Sensor Tower", "—", "Watch", "—", "Copy Name"}));

    // The clipboard gets the plain name with a single ampersand. For app 11 no record was fetched,
    // so its id is copied instead.
    view.copyName("12");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Beta & Co"));
    view.copyName("11");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("11"));

    view.watch("12");
    WatchStore& watch = services->analysis().watch();
    // The app joins the watch list in a later turn, under its id and the storefront in lower case.
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil(
        [&] { return watch.watchedApp(QStringLiteral("12|us")).has_value(); }));
    const WatchedApp watched = *watch.watchedApp(QStringLiteral("12|us"));
    EXPECT_EQ(watched.storefront, QStringLiteral("us"));
    EXPECT_EQ(watched.ownAppId, QStringLiteral("1"));
    std::unique_ptr<QMenu> after(view.rowMenu("12", nullptr));
    EXPECT_EQ(menuTexts(after.get()), (QStringList{"Open in App Store", "Open in Sensor Tower", "—",
                                                   "Open in Watch", "Stop Watching…", "—", "Copy Name"}));
    // Separators count as actions, so index 4 is "Stop Watching…". Triggering it leaves a pending
    // request in the window that names the app; adding a menu entry above it moves this index.
    after->actions().at(4)->trigger();
    ASSERT_TRUE(window.pendingUnwatch());
    EXPECT_EQ(window.pendingUnwatch()->appId, QStringLiteral("12"));
}

// Off the rows the menu acts on the selected row, and without a selection there is none.
TEST_F(CompetitorsViewTest, AMenuOffTheRowsNeedsASelection) {
    serveApps({});
    CompetitorsView view(context(), run, app);
    view.resize(760, 600);
    view.show();
    auto* table = test::child<QTableView>(view);
    const QPoint below(20, table->viewport()->height() - 5);
    // Makes sure the point lies under the last row. If the table grew more rows or the view became
    // lower, the test would otherwise check a menu on a row.
    ASSERT_FALSE(table->indexAt(below).isValid());
    const auto shownMenus = [] {
        int menus = 0;
        // An open menu is a top-level window of its own, so it is looked for among those and not
        // among the view's children.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            menus += qobject_cast<QMenu*>(widget) && widget->isVisible() ? 1 : 0;
        }
        return menus;
    };
    ASSERT_EQ(window.competitorSelection(), QStringLiteral("12"));
    // The signal is sent directly with a position in the viewport. The count can follow at once
    // because the handler returns while its menu is still open.
    emit table->customContextMenuRequested(below);
    EXPECT_EQ(shownMenus(), 1);
    // The first menu is closed before the second request, otherwise it would be counted again
    // where none is expected.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            menu->close();
        }
    }
    QCoreApplication::processEvents();
    window.setCompetitorSelection(std::nullopt);
    QCoreApplication::processEvents();
    // Confirms that clearing the window's selection has reached the table, so the missing menu can
    // be put down to the missing selection.
    ASSERT_TRUE(table->selectionModel()->selectedRows().isEmpty());
    emit table->customContextMenuRequested(below);
    EXPECT_EQ(shownMenus(), 0);
}

TEST_F(CompetitorsViewTest, DoubleClickSelectsAndOpensTheInspector) {
    serveApps({});
    window.setShowInspector(false);
    CompetitorsView view(context(), run, app);
    view.show();
    auto* table = view.findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    emit table->doubleClicked(view.tableModel()->index(3, 1));
    EXPECT_EQ(window.competitorSelection(), QStringLiteral("13"));
    EXPECT_TRUE(window.showInspector());
}

TEST_F(CompetitorsViewTest, LoadsTheOtherAppsWithoutKnownOnesAndOffersTheRest) {
    // The store returns 27 apps. The own app 1 and the stored competitor 11 must drop out, which
    // leaves 25. Ratings fall from 900 to 876 as ids rise, so app 100 leads by count as well as by
    // order of arrival.
    QList<QJsonObject> apps{appRecord(1, "Tidewell"), appRecord(11, "Alpha")};
    for (int id = 100; id < 125; ++id) {
        apps.append(appRecord(id, QStringLiteral("Other %1").arg(id), 1000 - id));
    }
    serveApps(apps);
    // A verdict from an earlier visit comes back with the app and is not asked for again.
    QJsonObject meta = QJsonDocument::fromJson(run->metaJSON()).object();
    // The key is added to the metadata the fixture stored, and before the view is built, so that
    // the verdict is there when loading starts.
    meta.insert("kinds", QJsonObject{{"100", 0.8}});
    run->setMetaJSON(QJsonDocument(meta).toJson(QJsonDocument::Compact));
    CompetitorsView view(context(), run, app);
    view.resize(760, 900);
    view.show();
    CompetitorsTabState& state = view.state();
    // While they load, the progress stands on a glass capsule.
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil(
        [&] { return view.findChild<GlassPanel*>("progressCapsule") != nullptr; }));
    EXPECT_EQ(view.findChild<KitLabel*>("progressText")->font().pixelSize(), 12);
    test::saveShots(view, QStringLiteral("competitors-tab-loading"));
    // All three conditions are needed: a list alone may exist while verdicts are still being asked
    // for.
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil(
        [&] { return state.more() && state.judging().isEmpty() && !state.loadingMore(); }));
    EXPECT_EQ(state.more()->size(), 25);
    EXPECT_EQ(state.more()->first().id, QStringLiteral("100"));
    EXPECT_EQ(state.more()->first().sameKind, 0.8);
    // App 101 had no stored verdict and ends without one, which shows that the 0.8 belongs to app
    // 100 alone.
    EXPECT_FALSE(state.more()->at(1).sameKind);
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil([&] { return view.tableModel()->sections().size() == 2; }));
    // Section 1 holds the other apps, cut to the first 20; the remaining 25 - 20 = 5 appear in the
    // button's text.
    EXPECT_EQ(view.tableModel()->sections().at(1).rows.size(), 20);
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil(
        [&] { return view.findChild<PillButton*>("showMore") != nullptr; }));
    auto* button = view.findChild<PillButton*>("showMore");
    EXPECT_EQ(button->text(), QStringLiteral("Show 5 More Apps"));
    QCoreApplication::processEvents();
    test::saveShots(view, QStringLiteral("competitors-tab"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil(
        [&] { return view.tableModel()->sections().at(1).rows.size() == 25; }));
    EXPECT_TRUE(state.showAll());
}

TEST_F(CompetitorsViewTest, AnotherRunsStateNeverShows) {
    // The first run's searches are answered first; the second run, which knows app 100
    // already, must end up with its own answer only.
    const QByteArray body = results({appRecord(100, "Known"), appRecord(101, "Other")});
    // The delay depends on the search term: 400 ms for the second run's search, 50 ms for others.
    // The first run's answer is thus due while the second is still waiting, which is the moment a
    // mix-up would show.
    server.handle("GET", "/search", [body](const test::ReceivedRequest& request) {
        auto answer = test::FakeAnswer::json(200, body);
        answer.delayMs = request.queryValue("term") == "later search" ? 400 : 50;
        return answer;
    });
    CompetitorsTabState& before = CompetitorsTabState::forRun(window, run->id());
    // The guard turns null when the state is destroyed, which the plain reference cannot tell.
    QPointer<CompetitorsTabState> guard(&before);
    before.startLoadingMore(services->analysis(), run);

    auto other = std::make_shared<AnalysisRun>();
    other->setId(QUuid::createUuid());
    other->setStorefront("us");
    other->setMetaJSON(R"({"seeds":["later search"],"competitors":[{"app_id":"100","name":"Known"}]})");
    CompetitorsTabState& after = CompetitorsTabState::forRun(window, other->id());
    // Asking for another run's state has already destroyed the first one, with no turn of the
    // event loop between. The reference "before" must not be used from here on.
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(after.more());
    after.startLoadingMore(services->analysis(), other);
    ASSERT_TRUE(test::CompetitorsFixture::waitUntil([&] { return after.more().has_value(); }));
    // Both searches return apps 100 and 101. The second run knows 100, so one app is left; the
    // first run does not know it, so its answer would have left two.
    ASSERT_EQ(after.more()->size(), 1);
    EXPECT_EQ(after.more()->first().id, QStringLiteral("101"));
    // Asking again for the same run returns the same object, so what it has loaded is kept.
    EXPECT_EQ(&CompetitorsTabState::forRun(window, other->id()), &after);
}

} // namespace
} // namespace vantora
