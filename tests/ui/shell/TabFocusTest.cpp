#include <gtest/gtest.h>

#include <functional>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUuid>

#include "analysis/AnalysisSession.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "tracking/WatchStore.h"
#include "tracking/WatchedApp.h"
#include "ui/apppage/AppInfoSheet.h"
#include "ui/kit/CurrentRowOutline.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"
#include "ui/publish/GrowingFieldEditor.h"
#include "ui/settings/FeedbackSheet.h"
#include "ui/settings/MailHandler.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SidebarSectionRow.h"
#include "ui/shell/SidebarView.h"
#include "support/WaitUntil.h"
#include "support/ui/ServicesOverFake.h"
#include "support/ui/ContrastRatio.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

// What a person sees of a widget and a little round it, where focus rings are drawn.
QImage tabFocusPicture(QWidget& window, const QWidget& widget) {
    const QRect area = QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size())
                           .adjusted(-4, -4, 4, 4)
                           .intersected(window.rect());
    return window.grab(area).toImage();
}

QString tabFocusName(const QWidget& widget) {
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.accessibleName().isEmpty()) {
        name += QStringLiteral(" “") + widget.accessibleName() + QStringLiteral("”");
    } else if (!widget.objectName().isEmpty()) {
        name += QStringLiteral(" ") + widget.objectName();
    }
    return name;
}

// Whether any of the widget is on screen: of its own pixels, or of its children's, which cover
// all of a table without a frame (its viewport and header).
bool tabFocusSeen(const QWidget& widget) {
    if (!widget.isVisible()) {
        return false;
    }
    if (!widget.visibleRegion().isEmpty()) {
        return true;
    }
    for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->visibleRegion().isEmpty()) {
            return true;
        }
    }
    return false;
}

// Presses Tab through the window until focus comes round again and returns a line for every
// stop that a person could not see: hidden, outside the window, or drawn the same with focus
// as without.
QStringList tabStopsShowingNothing(QWidget& window) {
    // A steady caret: a blinking one would make a field's picture depend on the moment.
    QApplication::setCursorFlashTime(0);
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    QApplication::processEvents();
    QStringList faults;
    QList<QWidget*> seen;
    for (int stop = 0; stop < 120; ++stop) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from != nullptr ? from : &window, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* widget = QApplication::focusWidget();
        if (widget == nullptr || seen.contains(widget)) {
            break;
        }
        seen.append(widget);
        const QString name = tabFocusName(*widget);
        if (!tabFocusSeen(*widget)) {
            faults.append(name + QStringLiteral(" takes focus unseen"));
            continue;
        }
        // A ring may fade in: the focused picture is the one that no longer changes.
        QImage focused = tabFocusPicture(window, *widget);
        test::waitUntil(
            [&] {
                const QImage now = tabFocusPicture(window, *widget);
                const bool settled = now == focused;
                focused = now;
                return settled;
            },
            1000);
        widget->clearFocus();
        // Focus shows where some pixel stands out 3:1 from the same pixel without it.
        const auto standsOut = [&](const QImage& unfocused) {
            if (unfocused.size() != focused.size()) {
                return true;
            }
            for (int y = 0; y < focused.height(); ++y) {
                for (int x = 0; x < focused.width(); ++x) {
                    if (test::contrastRatio(focused.pixelColor(x, y),
                                            unfocused.pixelColor(x, y)) >= 3) {
                        return true;
                    }
                }
            }
            return false;
        };
        const bool differs = test::waitUntil(
            [&] { return standsOut(tabFocusPicture(window, *widget)); }, 1500);
        if (!differs) {
            faults.append(name + QStringLiteral(" shows no focus that stands out 3:1"));
        }
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    if (seen.isEmpty()) {
        faults.append(QStringLiteral("Tab reaches nothing"));
    }
    return faults;
}

// How Tab went round from a control: the stops in order, and what went wrong, if anything.
struct TabRound {
    QList<QWidget*> stops;
    QString fault;
};

// Presses Tab from the focused control as a person would, until focus comes back to it. A
// control that keeps focus through a Tab, or one reached twice before the start comes round
// again, is a trap.
TabRound tabRound(QWidget& window) {
    TabRound round;
    QWidget* start = QApplication::focusWidget();
    if (start == nullptr) {
        round.fault = QStringLiteral("nothing has focus");
        return round;
    }
    round.stops.append(start);
    for (int press = 0; press < 300; ++press) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from != nullptr ? from : &window, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr) {
            round.fault = QStringLiteral("focus is lost after ") + tabFocusName(*from);
            return round;
        }
        if (now == start) {
            return round;
        }
        if (now == from) {
            round.fault = QStringLiteral("Tab stays on ") + tabFocusName(*now);
            return round;
        }
        if (round.stops.contains(now)) {
            round.fault = QStringLiteral("Tab comes round to ") + tabFocusName(*now) +
                          QStringLiteral(" without reaching where it started");
            return round;
        }
        round.stops.append(now);
    }
    round.fault = QStringLiteral("Tab never comes back");
    return round;
}

// Lines for the stops of a Tab round inside the page that lie wholly above the stop before
// them: Tab goes down the page as it is shown, a line at a time. Places are those laid out,
// whatever the page is scrolled to as focus moves.
QStringList stopsGoingUp(const QList<QWidget*>& stops, const QWidget& page) {
    QStringList faults;
    const QWidget* previous = nullptr;
    QRect previousPlace;
    for (QWidget* stop : stops) {
        if (!page.isAncestorOf(stop)) {
            continue;
        }
        QRect place(stop->mapTo(&page, QPoint(0, 0)), stop->size());
        for (const QWidget* above = stop->parentWidget(); above != nullptr && above != &page;
             above = above->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(above)) {
                place.translate(area->horizontalScrollBar()->value(),
                                area->verticalScrollBar()->value());
            }
        }
        if (previous != nullptr && place.bottom() < previousPlace.top()) {
            faults.append(tabFocusName(*stop) + QStringLiteral(" comes after ") +
                          tabFocusName(*previous) + QStringLiteral(", which is below it"));
        }
        previous = stop;
        previousPlace = place;
    }
    return faults;
}

// Lines for the stops of a Tab round that come back into a pane of a split view after leaving
// it: a split view's panes are read one whole pane after the other, not across them line by line.
QStringList panesComeBackTo(const QList<QWidget*>& stops, const QWidget& page) {
    QStringList faults;
    for (const QSplitter* split : page.findChildren<QSplitter*>()) {
        if (!split->isVisible()) {
            continue;
        }
        QList<int> left;
        int current = -1;
        const QWidget* previous = nullptr;
        for (QWidget* stop : stops) {
            int pane = -1;
            for (int index = 0; index < split->count(); ++index) {
                const QWidget* each = split->widget(index);
                if (each == stop || each->isAncestorOf(stop)) {
                    pane = index;
                }
            }
            if (pane < 0) {
                continue;
            }
            if (pane != current) {
                if (left.contains(pane)) {
                    faults.append(tabFocusName(*stop) + QStringLiteral(" comes back into a pane after ") +
                                  tabFocusName(*previous));
                }
                if (current >= 0) {
                    left.append(current);
                }
                current = pane;
            }
            previous = stop;
        }
    }
    return faults;
}

void showForKeys(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    QApplication::processEvents();
}

// A run of the app with judged searches, so the Keywords page shows its table.
void addTabFocusRun(ShellFixture& fixture, const std::shared_ptr<TrackedApp>& app) {
    fixture.addJudgedRun(app);
    app->followSearches({QStringLiteral("sleep sounds"), QStringLiteral("white noise")},
                        QStringLiteral("us"));
    fixture.context().save();
}

QTableView* shownTable(QWidget& window) {
    for (QTableView* table : window.findChildren<QTableView*>()) {
        if (table->isVisible() && table->model() != nullptr && table->model()->rowCount() > 0) {
            return table;
        }
    }
    return nullptr;
}

// Tab goes once round every section and comes back where it started, through the sidebar, the
// toolbar and the page, down the page as it is shown; in a table Tab leaves it and the arrows
// move from row to row.
TEST(TabFocusTest, TabGoesRoundEverySectionAndLeavesItsTables) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    addTabFocusRun(fixture, app);
    // Competitors for their table and inspector, an app on the watch list for its page, and an
    // exploration for its own: every page the window shows.
    const QJsonArray competitors{
        QJsonObject{{"app_id", "11"}, {"name", "Alpha Sleep"}, {"same_kind", 0.61}, {"hits", 2}, {"ratings", 40}},
        QJsonObject{{"app_id", "12"}, {"name", "Beta Noise"}, {"same_kind", 0.93}, {"hits", 1}, {"ratings", 12345}},
        QJsonObject{{"app_id", "13"}, {"name", "Gamma Rain"}, {"same_kind", 0.4}, {"hits", 1}, {"ratings", 20}},
        QJsonObject{{"app_id", "14"}, {"name", "Delta Calm"}, {"same_kind", 0.7}, {"hits", 3}, {"ratings", 900}}};
    app->runs().last()->setMetaJSON(
        QJsonDocument(QJsonObject{{"competitors", competitors}, {"seeds", QJsonArray{"sleep sounds"}}})
            .toJson(QJsonDocument::Compact));
    fixture.context().save();
    const WatchedApp watched = fixture.watchApp(QStringLiteral("21"), QStringLiteral("Tally: Counter"));
    const auto exploration = fixture.addExploration(QStringLiteral("Sleep sounds"), QStringLiteral("us"));
    MainWindow window(*fixture.services);
    window.resize(1360, 860);
    showForKeys(window);
    WindowModel& model = window.session().model();
    const struct {
        const char* name;
        std::function<void()> open;
        bool table;
    } sections[] = {
        {"Plan", [&] { model.setSection(RunTab::Plan); }, false},
        {"Keywords", [&] { model.setSection(RunTab::Keywords); }, true},
        {"Rankings", [&] { model.setSection(RunTab::Rankings); }, true},
        // Each competitor's row holds its own Watch button, a stop of its own inside the table.
        {"Competitors", [&] { model.setSection(RunTab::Competitors); }, false},
        {"Performance", [&] { model.setSection(RunTab::Performance); }, false},
        {"Explore", [&] { model.openExploration(std::nullopt); }, false},
        {"An exploration", [&] { model.openExploration(exploration->id()); }, false},
        {"Watch", [&] { model.openWatch(std::nullopt); }, false},
        {"A watched app", [&] { model.openWatch(watched.id()); }, false},
    };
    for (const auto& section : sections) {
        SCOPED_TRACE(section.name);
        section.open();
        QApplication::processEvents();
        // The test platform may let go of the active window while a page is made; a person's
        // window stays active, so it is made active again as a click on it would.
        showForKeys(window);
        QWidget* first = nullptr;
        for (SidebarSectionRow* row : window.sidebar()->findChildren<SidebarSectionRow*>()) {
            if (row->isVisible() && row->isEnabled()) {
                first = row;
                break;
            }
        }
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        const TabRound fromSidebar = tabRound(window);
        EXPECT_EQ(fromSidebar.fault.toStdString(), "");
        ASSERT_NE(window.detail(), nullptr);
        EXPECT_EQ(stopsGoingUp(fromSidebar.stops, *window.detail()).join(QLatin1Char('\n')).toStdString(),
                  "");
        EXPECT_EQ(panesComeBackTo(fromSidebar.stops, *window.detail()).join(QLatin1Char('\n')).toStdString(),
                  "");
        if (!section.table) {
            continue;
        }
        QTableView* table = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (table = shownTable(window)) != nullptr; }));
        EXPECT_TRUE(fromSidebar.stops.contains(table));
        // Tab leaves the table at once: nothing inside it is a stop of its own.
        for (QWidget* stop : fromSidebar.stops) {
            EXPECT_TRUE(stop == table || !table->isAncestorOf(stop)) << tabFocusName(*stop).toStdString();
        }
        // In the table the arrows move from row to row.
        table->setFocus(Qt::TabFocusReason);
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Down);
        EXPECT_EQ(table->currentIndex().row(), 1);
        // A row chosen may open its glance over the page; Escape closes it again.
        if (QWidget* popover = QApplication::activePopupWidget()) {
            QTest::keyClick(popover, Qt::Key_Escape);
            showForKeys(window);
        }
        table->setFocus(Qt::TabFocusReason);
        const TabRound fromTable = tabRound(window);
        EXPECT_EQ(fromTable.fault.toStdString(), "");
        EXPECT_TRUE(fromTable.stops.contains(first));
    }
}

// Tab and Shift+Tab leave every box of several lines, with Ctrl as without, and type no tab
// into it; Tab then goes round the box's window and comes back. The Get Info sheet opens in
// its short description, and Tab goes on from there to the subtitle and to Save.
TEST(TabFocusTest, TabLeavesEveryBoxOfSeveralLines) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    WindowModel model;
    // A plain window holding the box between two buttons, as a form holds it.
    const auto between = [](QWidget* box) {
        auto window = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(window.get());
        row->addWidget(new PillButton(QStringLiteral("Before"), PillButton::Kind::secondary));
        row->addWidget(box);
        row->addWidget(new PillButton(QStringLiteral("After"), PillButton::Kind::secondary));
        return window;
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"Get Info",
         [&] {
             return std::make_unique<AppInfoSheet>(app, fixture.services->asc(),
                                                   fixture.services->artwork());
         }},
        {"feedback details",
         [&] {
             return std::make_unique<FeedbackSheet>(model, fixture.services->account(),
                                                    FeedbackKind::Bug,
                                                    MailHandler([] { return QString(); }), nullptr);
         }},
        {"input of several lines",
         [&] {
             return between(new InputField(QStringLiteral("Notes"), {.multiline = true}));
         }},
        {"listing field", [&] { return between(new GrowingFieldEditor); }},
    };
    for (const auto& made : cases) {
        SCOPED_TRACE(made.name);
        const std::unique_ptr<QWidget> window = made.make();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        showForKeys(*window);
        QPlainTextEdit* box = nullptr;
        for (QPlainTextEdit* each : window->findChildren<QPlainTextEdit*>()) {
            box = each->isVisible() ? each : box;
        }
        ASSERT_NE(box, nullptr);
        box->setPlainText(QStringLiteral("Sleeps"));
        box->setFocus(Qt::TabFocusReason);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            Qt::Key backKey;
            Qt::KeyboardModifiers backModifiers;
        } presses[] = {
            {Qt::Key_Tab, Qt::NoModifier, Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Tab, Qt::ControlModifier, Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Backtab, Qt::ShiftModifier, Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab,
             Qt::NoModifier},
        };
        for (const auto& press : presses) {
            SCOPED_TRACE(QKeySequence(press.key | press.modifiers).toString().toStdString());
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, press.key, press.modifiers);
            QWidget* left = QApplication::focusWidget();
            ASSERT_NE(left, nullptr);
            EXPECT_NE(left, box);
            EXPECT_EQ(box->toPlainText().toStdString(), "Sleeps");
            // The key the other way brings focus back: Tab went forward, Shift+Tab back.
            QTest::keyClick(left, press.backKey, press.backModifiers);
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
        box->setFocus(Qt::TabFocusReason);
        const TabRound round = tabRound(*window);
        EXPECT_EQ(round.fault.toStdString(), "");
        if (auto* sheet = qobject_cast<AppInfoSheet*>(window.get())) {
            EXPECT_EQ(box, sheet->oneLinerField()->editor());
            ASSERT_NE(sheet->subtitleField(), nullptr);
            EXPECT_EQ(round.stops.value(1), sheet->subtitleField()->editor());
            EXPECT_TRUE(round.stops.contains(sheet->saveButton()));
        }
    }
}

// Tab goes once round every settings tab and comes back where it started.
TEST(TabFocusTest, TabGoesRoundEverySettingsTab) {
    ShellFixture fixture;
    SettingsWindow window(*fixture.services);
    showForKeys(window);
    for (int tab = 0; tab < window.tabs()->count(); ++tab) {
        SCOPED_TRACE(window.tabs()->tabText(tab).toStdString());
        window.tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        window.tabs()->tabBar()->setFocus(Qt::TabFocusReason);
        const TabRound round = tabRound(window);
        EXPECT_EQ(round.fault.toStdString(), "");
        EXPECT_GT(round.stops.size(), 1);
    }
}

// The sidebar's controls take focus top to bottom, as they are shown.
TEST(TabFocusTest, TheSidebarTakesFocusInTheOrderItIsShown) {
    ShellFixture fixture;
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    fixture.addExploration(QStringLiteral("Sleep"), QStringLiteral("us"));
    MainWindow window(*fixture.services);
    window.resize(1360, 860);
    showForKeys(window);
    SidebarView* sidebar = window.sidebar();
    QWidget* first = nullptr;
    for (QWidget* widget : sidebar->findChildren<QWidget*>()) {
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) &&
            (first == nullptr ||
             widget->mapTo(sidebar, QPoint(0, 0)).y() < first->mapTo(sidebar, QPoint(0, 0)).y())) {
            first = widget;
        }
    }
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    const TabRound round = tabRound(window);
    ASSERT_EQ(round.fault.toStdString(), "");
    QStringList shown;
    int top = -1;
    for (QWidget* stop : round.stops) {
        if (!sidebar->isAncestorOf(stop)) {
            break;
        }
        const int y = stop->mapTo(sidebar, QPoint(0, 0)).y();
        EXPECT_GT(y, top) << tabFocusName(*stop).toStdString() << " comes after a control below it";
        top = y;
        shown.append(stop->accessibleName());
    }
    // Every section row, Explore and Watch among them, in the sidebar's own stretch of the round.
    for (const char* name : {"Plan", "Keywords", "Rankings", "Competitors", "Performance",
                             "Explore", "Watch"}) {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name))) << name << " in " <<
            shown.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(TabFocusTest, EveryTabStopOfTheMainWindowIsSeenWithItsFocus) {
    ShellFixture fixture;
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    MainWindow window(*fixture.services);
    window.resize(1360, 860);
    for (const RunTab section : {RunTab::Plan, RunTab::Keywords, RunTab::Rankings}) {
        SCOPED_TRACE(int(section));
        window.session().model().setSection(section);
        EXPECT_EQ(tabStopsShowingNothing(window).join(QLatin1Char('\n')).toStdString(), "");
    }
}

// With searches to show, the Keywords and Rankings tables are Tab stops too, and each shows its
// current row outlined once Tab reaches it: no stop of either page shows nothing.
TEST(TabFocusTest, TablesReachedByTabShowTheirCurrentRow) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    addTabFocusRun(fixture, app);
    MainWindow window(*fixture.services);
    window.resize(1360, 860);
    for (const RunTab section : {RunTab::Keywords, RunTab::Rankings}) {
        SCOPED_TRACE(int(section));
        window.session().model().setSection(section);
        showForKeys(window);
        QTableView* table = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (table = shownTable(window)) != nullptr; }));
        // While the services still work (a rank check, a fill), "Check Ranks Now" may be
        // disabled and give its focus away: the stops are looked at once they are idle.
        test::settleServices(*fixture.services);
        EXPECT_EQ(tabStopsShowingNothing(window).join(QLatin1Char('\n')).toStdString(), "");
        // Reached by Tab from the control before it, the table outlines its current row.
        QWidget* before = table->previousInFocusChain();
        while (before != nullptr && before != table &&
               (!before->isVisible() || !(before->focusPolicy() & Qt::TabFocus))) {
            before = before->previousInFocusChain();
        }
        ASSERT_NE(before, nullptr);
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), table);
        auto* outline = table->findChild<CurrentRowOutline*>();
        ASSERT_NE(outline, nullptr);
        EXPECT_FALSE(outline->outlineRect().isEmpty());
        EXPECT_EQ(outline->outlineRect().top(),
                  table->rowViewportPosition(table->currentIndex().row()));
    }
}

TEST(TabFocusTest, EveryTabStopOfEverySettingsTabIsSeenWithItsFocus) {
    ShellFixture fixture;
    SettingsWindow window(*fixture.services);
    for (int tab = 0; tab < window.tabs()->count(); ++tab) {
        SCOPED_TRACE(window.tabs()->tabText(tab).toStdString());
        window.tabs()->setCurrentIndex(tab);
        EXPECT_EQ(tabStopsShowingNothing(window).join(QLatin1Char('\n')).toStdString(), "");
    }
}

} // namespace
} // namespace vantora
