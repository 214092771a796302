/*
 * Checks an app's page together with the window model it follows: the header, toolbar, section
 * content, inspector column and the sheets over the page. The two work in both directions. Tests
 * change the section, width, filter or a show flag on the model and read what the page made of it,
 * or act on the page and read the model back. Runs are stored before the page is built. Many
 * effects are read at once, while splitter sizes, deleted sheets and changes reaching a second
 * window are waited for.
 */
#include <functional>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include "AppPageFixture.h"
#include "analysis/AnalysisSession.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "platform/UserDefaults.h"
#include "reports/ASCSession.h"
#include "reports/DailyMetric.h"
#include "support/RunTask.h"
#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/apppage/AppDetailView.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/apppage/AppHeader.h"
#include "ui/apppage/AppPageRules.h"
#include "ui/apppage/AppPageToolbar.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/keywords/JudgeSearchesSheet.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PopUpButton.h"
#include "ui/rankings/AddSearchesSheet.h"
#include "ui/domain/KeywordErrorAlert.h"
#include "ui/performance/StorefrontTableCard.h"
#include "ui/performance/StorefrontTableModel.h"

namespace vantora::test {
namespace {

// The whole text of a line of the page's header, found by its name.
QString appDetailHeaderText(const AppDetailView& view, const char* name) {
    // Elided labels come first: they are asked for the full text, since what they draw depends on
    // the room. Other lines are looked up as plain labels.
    const auto* header = view.findChild<AppHeader*>();
    const QString found = QString::fromLatin1(name);
    if (const auto* elided = header->findChild<ElidedLabel*>(found)) {
        return elided->fullText();
    }
    return test::child<KitLabel>(header, found)->text();
}

class AppDetailViewTest : public AppPageFixture {
protected:
    AppDetailViewTest() {
        app = addTrackedApp(QStringLiteral("100"), QStringLiteral("us"));
        window.setSelectedApp(app);
    }
    // Replaces the last page, so a reference from an earlier call is dead. The page's 1100 and the
    // window model's width are separate: density and the inspector's showing follow the model's,
    // real geometry the page's.
    AppDetailView& makePage() {
        page = std::make_unique<AppDetailView>(ScreenContext{*services, window, ScreenFactory::parts()}, app);
        page->resize(1100, 760);
        return *page;
    }
    std::shared_ptr<TrackedApp> app;
    // Declared last, so the page goes before the app and before the base fixture's window and
    // services.
    std::unique_ptr<AppDetailView> page;
};

TEST_F(AppDetailViewTest, TheToolbarOffersWhatEachSectionNeeds) {
    const QDateTime day(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC);
    addRun(app, QStringLiteral("us"), day);
    window.setWindowWidth(1500);
    AppDetailView& view = makePage();
    const auto* toolbar = view.findChild<AppPageToolbar*>();
    struct Case {
        RunTab section;
        QStringList controls;
    };
    // The lists are compared in order, so a case fixes the sequence of the controls as well as
    // which ones show.
    const QList<Case> cases{
        {RunTab::Plan, {"Storefront", "History", "Find Keywords"}},
        {RunTab::Keywords,
         {"Storefront", "History", "Add Searches", "Find Keywords", "Filter searches",
          "Inspector"}},
        {RunTab::Rankings, {"Storefront", "Filter searches"}},
        {RunTab::Competitors,
         {"Storefront", "History", "Find Keywords", "Filter competitors", "Inspector"}},
        {RunTab::Performance, {"Storefront", "Period", "Download New Reports"}},
        {RunTab::Revenue, {"Period", "Download New Reports"}},
    };
    for (const Case& c : cases) {
        window.setSection(c.section);
        EXPECT_EQ(toolbar->visibleControls(), c.controls) << runTabTitle(c.section).toStdString();
    }
    // Nothing analysed in the storefront: only the picker and "Find Keywords" remain.
    app->setStorefront(QStringLiteral("gb"));
    // The run belongs to us, so after the move to gb the page has no run: that takes away History,
    // Add Searches, the filter and the inspector.
    window.setSection(RunTab::Keywords);
    EXPECT_EQ(toolbar->visibleControls(), (QStringList{"Storefront", "Find Keywords"}));
    EXPECT_FALSE(view.inspectorShown());
    EXPECT_FALSE(view.currentRun());
}

TEST_F(AppDetailViewTest, TheNewestRunIsShownUntilAnotherIsChosenAndTheWindowFollows) {
    const QDateTime day(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC);
    auto older = addRun(app, QStringLiteral("us"), day);
    auto newer = addRun(app, QStringLiteral("us"), day.addDays(1));
    // The newest of the three, but in de; the app is in us, so the page has to pass it over.
    addRun(app, QStringLiteral("de"), day.addDays(2));
    AppDetailView& view = makePage();
    EXPECT_EQ(view.currentRun(), newer);
    EXPECT_EQ(window.currentRun(), newer);

    window.setFilter(QStringLiteral("habit"));
    // Choosing a run empties the filter, which was typed for the run before.
    view.chooseRun(older->id());
    EXPECT_EQ(window.currentRun(), older);
    EXPECT_TRUE(window.filter().isEmpty());

    // Deleting the shown run moves the window to the next one before anything else happens.
    ASSERT_TRUE(view.deleteCurrentRun());
    EXPECT_TRUE(older->isDeleted());
    EXPECT_EQ(window.currentRun(), newer);
    // With older gone newer was next; with newer gone nothing is left in us, and the de run does
    // not take its place. Deleting or exporting then reports false.
    ASSERT_TRUE(view.deleteCurrentRun());
    EXPECT_EQ(window.currentRun(), nullptr);
    EXPECT_FALSE(view.deleteCurrentRun());
    EXPECT_FALSE(view.exportDocument());
}

TEST_F(AppDetailViewTest, ARedrawNeverWritesIntoTheWindowItFollows) {
    const QDateTime day(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC);
    auto older = addRun(app, QStringLiteral("us"), day);
    addRun(app, QStringLiteral("us"), day.addDays(1));
    AppDetailView& view = makePage();
    view.show();
    // Connected once the page is built and shown, so notices from its start are not counted.
    QList<WindowModel::Properties> told;
    QObject::connect(&window, &WindowModel::propertiesChanged, &view,
                     [&told](WindowModel::Properties properties) { told.append(properties); });
    // One entry in expected stands for one signal: flags joined in a single entry mean the changes
    // were told together, where two entries would mean two signals.
    struct Step {
        const char* name;
        std::function<void()> act;
        QList<WindowModel::Properties> expected;
    };
    const QList<Step> steps = {
        {"a new section empties the search field in the same notice",
         [&] {
             // Setting the filter sends a notice of its own, which is cleared so that the section
             // change alone is counted.
             window.setFilter(QStringLiteral("habit"));
             told.clear();
             window.show(RunTab::Keywords);
         },
         {WindowModel::Section | WindowModel::Filter}},
        {"a narrower window", [&] { window.setWindowWidth(1000); },
         {WindowModel::Properties(WindowModel::WindowWidth)}},
        {"the inspector hidden", [&] { window.setShowInspector(false); },
         {WindowModel::Properties(WindowModel::ShowInspector)}},
        {"another run clears the choices made in the last one, once",
         [&] {
             window.setFilter(QStringLiteral("habit"));
             // A made-up id will do: the selection has to hold something, so that clearing it is a
             // change to be told.
             window.setKeywordSelection({QUuid::createUuid()});
             told.clear();
             view.chooseRun(older->id());
         },
         {WindowModel::CurrentRun | WindowModel::KeywordSelection | WindowModel::Filter}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        told.clear();
        step.act();
        // Gives a redraw put off to a later turn its chance to run. Were it to write into the
        // window, told would hold a further entry and differ from the expected list.
        QCoreApplication::processEvents();
        EXPECT_EQ(told, step.expected);
    }
    EXPECT_EQ(window.currentRun(), older);
}

TEST_F(AppDetailViewTest, ExportsTheShownRunAndReportsAFileThatCannotBeWritten) {
    auto run = addRun(app, QStringLiteral("us"),
                      QDateTime(QDate(2026, 4, 2), QTime(23, 30), Qt::UTC));
    AppDetailView& view = makePage();
    // The run is from 23:30 UTC, so at UTC+2 the local clock already shows 3 April, 01:30. The
    // proposed name keeps the UTC day.
    EXPECT_EQ(view.proposedExportName(), QStringLiteral("vantora-us-2026-04-02"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keywords.csv"));
    ASSERT_TRUE(view.exportKeywords(path));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("keyword,score,intent"));

    // A folder where the file should go cannot be replaced by it: the sheet's title says what
    // failed and its message why.
    EXPECT_FALSE(view.exportKeywords(folder.path()));
    const AlertSheet* failure = view.findChild<AlertSheet*>();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->title(), QStringLiteral("Could not save the keywords"));
    EXPECT_FALSE(failure->message().isEmpty());
    EXPECT_FALSE(failure->message().startsWith(failure->title())) << failure->message().toStdString();
}

// Export Keywords as CSV… asks where to save in the user's home folder, with the proposed
// name, not in the folder the program was started from.
TEST_F(AppDetailViewTest, TheKeywordExportIsSavedFromTheHomeFolder) {
    addRun(app, QStringLiteral("us"), QDateTime(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC));
    QTemporaryDir elsewhere;
    const QString started = QDir::currentPath();
    // Moves to a folder that is not home, so that a dialog opening in the current directory would
    // be noticed.
    QDir::setCurrent(elsewhere.path());
    AppDetailView& view = makePage();
    view.show();
    window.setShowExporter(true);
    // The dialog opens within setShowExporter() and without holding the test up in an event loop
    // of its own. The QPointer copes with a dialog that is deleted once rejected.
    QPointer<QFileDialog> dialog = view.findChild<QFileDialog*>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->directory().absolutePath(), QDir::home().absolutePath());
    EXPECT_EQ(dialog->selectedFiles().value(0),
              QDir::home().filePath(QStringLiteral("vantora-us-2026-04-02.csv")));
    dialog->reject();
    // Closing the dialog has to lower the flag that opened it, or the window would go on claiming
    // that one is open.
    EXPECT_FALSE(window.showExporter());
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(started);
}

TEST_F(AppDetailViewTest, TheHeaderShortensWithTheWindow) {
    app->setSubtitle(QStringLiteral("Build better days"));
    window.setShowInspector(false);
    window.setWindowWidth(1300);
    AppDetailView& view = makePage();
    EXPECT_EQ(view.density(), ToolbarDensity::regular);
    EXPECT_EQ(appDetailHeaderText(view, "title"), QStringLiteral("Tally: Habit Tracker"));
    EXPECT_EQ(appDetailHeaderText(view, "subtitle"), QStringLiteral("Build better days"));
    EXPECT_EQ(appDetailHeaderText(view, "connection"), QStringLiteral("Added by link"));
    EXPECT_TRUE(view.findChild<AppHeader*>()
                    ->findChild<PillButton*>(QStringLiteral("appStoreConnectButton"))
                    ->isHidden());
    saveShots(view, QStringLiteral("apppage-page-regular"));

    // The actions lie over the identity row: the title and subtitle end 12 before them, the
    // storefront line runs on beneath them.
    view.show();
    QApplication::processEvents();
    // The first pass measures the full layout and narrows the window at its end; the second
    // measures the compact one.
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        const auto* header = view.findChild<AppHeader*>();
        const QWidget* actions =
            test::child<PillButton>(header, QStringLiteral("infoButton"))->parentWidget();
        // Gives the x just past the part's right edge, in the header's coordinates. With the
        // actions starting at 800, say, the title and subtitle may reach 788.
        const auto edgeOf = [header](const char* name) {
            const auto* part = header->findChild<QWidget*>(QString::fromLatin1(name));
            return part->mapTo(header, QPoint(part->width(), 0)).x();
        };
        EXPECT_EQ(header->actionsWidth(), actions->width());
        EXPECT_LE(edgeOf("title") + 12, actions->x());
        EXPECT_LE(edgeOf("subtitle") + 12, actions->x());
        EXPECT_GT(edgeOf("storefrontLine"), actions->x());
        // QRect::right() is the last pixel inside, one less than x plus width, hence the 1. The
        // margin to the header's edge is 32 in full and 24 in compact.
        EXPECT_EQ(actions->geometry().right() + 1, header->width() - (compact ? 24 : 32));
        EXPECT_TRUE(header->rect().contains(actions->geometry()));
        if (!compact) {
            window.setWindowWidth(1000);
            QApplication::processEvents();
        }
    }
    // A button that comes with the connection widens the group where it stands.
    {
        const auto* header = view.findChild<AppHeader*>();
        const int before = header->actionsWidth();
        app->setAscConnected(true);
        QApplication::processEvents();
        const QWidget* actions =
            test::child<PillButton>(header, QStringLiteral("infoButton"))->parentWidget();
        // The window is still 1000 wide, so the margin is the compact 24. The group has grown
        // while that margin held, so it extends to the left.
        EXPECT_GT(header->actionsWidth(), before);
        EXPECT_EQ(actions->geometry().right() + 1, header->width() - 24);
        EXPECT_TRUE(header->rect().contains(actions->geometry()));
        // Undone so that the compact picture below shows the app unconnected, as the regular one
        // did.
        app->setAscConnected(false);
    }
    window.setWindowWidth(1000);
    EXPECT_EQ(view.density(), ToolbarDensity::compact);
    // Compact keeps the short form of the name: "Tally: Habit Tracker" becomes "Tally".
    EXPECT_EQ(appDetailHeaderText(view, "title"), QStringLiteral("Tally"));
    EXPECT_TRUE(test::child<AppPageToolbar>(view)->storefrontPicker()->compact());
    saveShots(view, QStringLiteral("apppage-page-compact"));

    app->setSubtitle(QString());
    EXPECT_EQ(appDetailHeaderText(view, "subtitle"), QStringLiteral("Lumen Labs"));
}

// Every action over the page says in its tooltip what it does, with its shortcut where it has
// one, whether the window is wide enough for titles or shows symbols alone.
TEST_F(AppDetailViewTest, EveryActionKeepsItsTooltipAtEitherWidth) {
    app->setAscConnected(true);
    addRun(app, QStringLiteral("us"), QDateTime(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC));
    window.setShowInspector(false);
    AppDetailView& view = makePage();
    view.show();
    const auto* header = view.findChild<AppHeader*>();
    const auto* toolbar = view.findChild<AppPageToolbar*>();
    // Keyed by accessible name, which the buttons keep at either width. The values are fragments,
    // as a tooltip such as that of History goes on after the words given here.
    const QHash<QString, QString> fragments{
        {QStringLiteral("App Store"), QStringLiteral("Open the App Store page")},
        {QStringLiteral("App Store Connect"), QStringLiteral("Open in App Store Connect")},
        {QStringLiteral("Get Info"), QStringLiteral("Get Info (Ctrl+I)")},
        {QStringLiteral("Find Keywords"), QStringLiteral("(Ctrl+R)")},
        {QStringLiteral("Add Searches"), QStringLiteral("Type searches for Vantora to judge")},
        {QStringLiteral("Download New Reports"), QStringLiteral("(Ctrl+Alt+R)")},
        {QStringLiteral("History"), QStringLiteral("Analysis of ")},
    };
    for (const int width : {1300, 1000}) {
        window.setWindowWidth(width);
        EXPECT_EQ(view.density(),
                  width == 1300 ? ToolbarDensity::regular : ToolbarDensity::compact);
        for (const RunTab section : {RunTab::Keywords, RunTab::Performance}) {
            window.setSection(section);
            QApplication::processEvents();
            QStringList seen;
            QList<PillButton*> buttons = header->findChildren<PillButton*>();
            buttons.append(toolbar->findChildren<PillButton*>());
            for (PillButton* button : buttons) {
                if (!button->isVisible()) {
                    continue;
                }
                const QString name = button->accessibleName();
                SCOPED_TRACE(name.toStdString() + " at " + std::to_string(width));
                seen.append(name);
                // Hovering shows the tooltip the user reads.
                const QPoint middle = button->rect().center();
                // A tooltip event sent by hand skips the hover delay; QToolTip then holds what the
                // button showed.
                QHelpEvent hover(QEvent::ToolTip, middle, button->mapToGlobal(middle));
                QApplication::sendEvent(button, &hover);
                EXPECT_TRUE(QToolTip::isVisible());
                const QString shown = QToolTip::text();
                QToolTip::hideText();
                // A visible button missing from the table stops the test, so a new button in these
                // sections needs an entry here.
                ASSERT_TRUE(fragments.contains(name));
                EXPECT_TRUE(shown.contains(fragments.value(name))) << shown.toStdString();
            }
            // Guards against a loop that met no visible button and so checked nothing.
            EXPECT_TRUE(seen.contains(QStringLiteral("Get Info")));
        }
        // Stop shows only while an analysis runs; its tooltip is set all the same.
        EXPECT_EQ(toolbar->cancelButton()->toolTip(), QStringLiteral("Stop the analysis (Ctrl+.)"));
    }
}

TEST_F(AppDetailViewTest, TheInspectorShowsOnlyWhereItFitsAndKeepsTheUsersChoice) {
    addRun(app, QStringLiteral("us"), QDateTime(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC));
    window.setWindowWidth(1900);
    window.setSection(RunTab::Keywords);
    AppDetailView& view = makePage();
    EXPECT_TRUE(view.inspectorShown());
    ASSERT_NE(view.inspector(), nullptr);

    // Beside the keywords table as beside any other content, the inspector fits from a content
    // area of 930 on; narrower, it gives way and the user's choice is kept.
    for (const auto& [content, shown] :
         QList<std::pair<double, bool>>{{930, true}, {929, false}, {1100, true}, {700, false}}) {
        // The rule counts the content area, so the sidebar's width is added back. The step from
        // 929 to 1100 brings the inspector back without the user asking again, because the flag
        // stayed true while it was hidden.
        window.setWindowWidth(content + window.sidebarWidth());
        EXPECT_EQ(view.inspectorShown(), shown) << content;
        EXPECT_TRUE(window.showInspector());
    }

    window.setWindowWidth(1500);
    window.setSection(RunTab::Competitors);
    EXPECT_TRUE(view.inspectorShown());
    window.setSection(RunTab::Revenue);
    // Going from Competitors to Revenue counts as a step back, and on from there to Plan as a step
    // forward.
    EXPECT_FALSE(view.movingForward());
    EXPECT_FALSE(view.inspectorShown());
    window.setSection(RunTab::Plan);
    EXPECT_TRUE(view.movingForward());
}

TEST_F(AppDetailViewTest, AFailedChangeOfTheSearchesIsSaidOverThePageUntilClosed) {
    AppDetailView& view = makePage();
    view.show();
    AnalysisSession& analysis = services->analysis();
    analysis.setKeywordError(QStringLiteral("Could not add the searches: disk full"));
    AlertSheet* keywords = nullptr;
    // The page may hold other alerts, so the one sought is known by its title and by being on
    // screen.
    for (AlertSheet* box : view.findChildren<AlertSheet*>()) {
        if (box->title() == KeywordErrorAlert::title() && box->isVisible()) {
            keywords = box;
        }
    }
    ASSERT_NE(keywords, nullptr);
    keywords->accept();
    // Accepting the alert clears the session's error too, so the two end together.
    EXPECT_EQ(analysis.keywordError(), std::nullopt);
}

TEST_F(AppDetailViewTest, GetInfoFromTheHeaderOpensTheSheetOnce) {
    AppDetailView& view = makePage();
    view.show();
    test::child<PillButton>(test::child<AppHeader>(view), QStringLiteral("infoButton"))->click();
    EXPECT_TRUE(window.showInfo());
    QDialog* sheet = view.findChild<QDialog*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    sheet->reject();
    EXPECT_FALSE(window.showInfo());
}

// The page's sheets of a kind that are on screen now.
template <typename Sheet>
QList<Sheet*> shownSheets(const QWidget& page) {
    // findChildren() looks at every depth and takes subclasses too, so asking for QDialog finds
    // sheets of different kinds.
    QList<Sheet*> shown;
    for (Sheet* sheet : page.findChildren<Sheet*>()) {
        if (sheet->isVisible()) {
            shown.append(sheet);
        }
    }
    return shown;
}

TEST_F(AppDetailViewTest, AddSearchesSheetsOpenEachTimeAskedAndNeverOtherwise) {
    addRun(app, QStringLiteral("us"), QDateTime(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC));
    auto other = addTrackedApp(QStringLiteral("200"), QStringLiteral("us"));
    window.setSection(RunTab::Keywords);
    AppDetailView& view = makePage();
    view.show();
    ASSERT_TRUE(view.findChild<AppPageToolbar*>()
                    ->findChild<PillButton*>(QStringLiteral("addSearchesButton"))
                    ->isVisible());
    // Cancelled with Escape each time: each request opens a fresh sheet, and a closed one is
    // gone. (The toolbar button asks the same way, once signed in.)
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The sheet is expected before the setter returns, as the next line counts it without a
        // wait.
        window.setShowJudgeSearches(true);
        const auto shown = shownSheets<JudgeSearchesSheet>(view);
        ASSERT_EQ(shown.size(), 1);
        const QPointer<JudgeSearchesSheet> sheet(shown.first());
        QTest::keyClick(sheet, Qt::Key_Escape);
        EXPECT_FALSE(window.showJudgeSearches());
        // Hidden is not enough: the closed sheet is deleted in a later turn, and the wait lets
        // that happen before the next round.
        ASSERT_TRUE(waitFor([&sheet] { return sheet.isNull(); }));
    }
    // The followed searches of Rankings behave the same.
    window.setSection(RunTab::Rankings);
    for (int round = 0; round < 2; ++round) {
        window.setShowAddSearches(true);
        const auto shown = shownSheets<AddSearchesSheet>(view);
        ASSERT_EQ(shown.size(), 1);
        const QPointer<AddSearchesSheet> sheet(shown.first());
        sheet->reject();
        EXPECT_FALSE(window.showAddSearches());
        ASSERT_TRUE(waitFor([&sheet] { return sheet.isNull(); }));
    }

    // Another app, without analyses: nothing pops up, and a request it cannot meet is dropped
    // instead of waiting for the next page.
    window.setSection(RunTab::Keywords);
    window.setSelectedApp(other);
    AppDetailView otherPage(ScreenContext{*services, window, ScreenFactory::parts()}, other);
    otherPage.show();
    EXPECT_TRUE(shownSheets<QDialog>(otherPage).isEmpty());
    window.setShowJudgeSearches(true);
    EXPECT_TRUE(shownSheets<QDialog>(otherPage).isEmpty());
    // The flag may be dropped in a later turn rather than inside the setter, hence the wait.
    EXPECT_TRUE(waitFor([this] { return !window.showJudgeSearches(); }));
}

TEST_F(AppDetailViewTest, TheInspectorColumnIsDraggedBetweenItsLimits) {
    addRun(app, QStringLiteral("us"), QDateTime(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC));
    window.setWindowWidth(1500);
    window.setSection(RunTab::Competitors);
    AppDetailView& view = makePage();
    // Wide enough for the drags below to meet the column's own limits first: at its widest, 560,
    // the content still has 1400 - 5 - 560 = 835.
    view.resize(1400, 800);
    view.show();
    ASSERT_TRUE(view.inspectorShown());
    QWidget* column = view.findChild<QWidget*>(QStringLiteral("inspectorColumn"));
    ASSERT_TRUE(waitFor([column] { return column->width() == 380; }));
    // Nothing chosen yet: the inspector says what it is for.
    const auto empty = column->findChildren<InspectorEmptyState*>();
    ASSERT_EQ(empty.size(), 1);
    QStringList texts;
    for (const QLabel* label : empty.first()->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains("No Competitor Selected")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Select one to see its App Store facts, where it ranks against "
                               "you, and what its users say."));

    auto* split = qobject_cast<QSplitter*>(column->parentWidget());
    ASSERT_NE(split, nullptr);
    // Handle 1 lies between the content, widget 0, and the column, widget 1; Qt keeps handle 0
    // hidden.
    QSplitterHandle* handle = split->handle(1);
    const QPoint grip = handle->rect().center();
    // Each drag starts from the width the last one left, since the grip is measured on the handle
    // and moves with it; a negative dx pulls the edge left and widens the column. 380 + 100 = 480;
    // 480 + 400 would be 880 and stops at 560; 560 - 600 stops at 300; 300 - 60 stays at 300; 300
    // + 50 = 350.
    const struct {
        int dx;
        int width;
    } drags[] = {{-100, 480}, {-400, 560}, {+600, 300}, {+60, 300}, {-50, 350}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.dx);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(drag.dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(drag.dx, 0));
        EXPECT_EQ(column->width(), drag.width);
    }
    test::saveShots(view, "apppage-competitors-inspector");

    // Keywords starts at its own ideal width, given room for its table beside it.
    window.setWindowWidth(1900);
    view.resize(1800, 800);
    window.setSection(RunTab::Keywords);
    // The last drag left Competitors at 350, so 360 shows that Keywords has a width of its own.
    ASSERT_TRUE(waitFor([column] { return column->width() == 360; }));

    // Narrower, the inspector keeps its width while the content keeps its least; the table
    // scrolls sideways in what is left (the window's tests show it at the default size).
    window.setWindowWidth(1100 + window.sidebarWidth());
    view.resize(1100, 800);
    ASSERT_TRUE(view.inspectorShown());
    // sizes() leaves out the handle, which takes 5: the content gets 735.
    ASSERT_TRUE(waitFor([split] { return split->sizes().value(0) == 1100 - 5 - 360; }));
    EXPECT_EQ(column->width(), 360);
    // A width dragged wider than the room beside the content's least narrows to that room.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(-120, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-120, 0));
    EXPECT_EQ(column->width(), 480);
    window.setWindowWidth(930 + window.sidebarWidth());
    view.resize(930, 800);
    ASSERT_TRUE(view.inspectorShown());
    // The column was dragged to 480, but 930 less the handle's 5 and the content's least of 560
    // leaves 365. The inspector still shows, as 930 is the narrowest content area it fits in.
    ASSERT_TRUE(waitFor([split] { return split->sizes() == QList<int>{560, 365}; }));
}

TEST_F(AppDetailViewTest, APeriodChosenInOneWindowReachesEveryOther) {
    window.setSection(RunTab::Performance);
    AppDetailView& first = makePage();
    first.show();
    // A second window model over the same services stands for a second window. It is declared
    // before the page that follows it, and so outlives that page.
    WindowModel otherWindow;
    otherWindow.setSelectedApp(app);
    otherWindow.setSection(RunTab::Performance);
    AppDetailView second(ScreenContext{*services, otherWindow, ScreenFactory::parts()}, app);
    second.show();
    const auto* secondToolbar = second.findChild<AppPageToolbar*>();
    ASSERT_EQ(secondToolbar->state().periodDays, 28);
    // Kept for comparing addresses alone; the page may have deleted this widget by then.
    QWidget* shownBefore = second.content();

    // The period is a pop-up button among the pills: a click opens its menu, the period shown
    // ticked, and picking another shows it on the button.
    PopUpButton* period =
        test::child<AppPageToolbar>(first)->findChild<PopUpButton*>(QStringLiteral("periodMenu"));
    EXPECT_EQ(period->currentText(), QStringLiteral("Last 28 Days"));
    saveShots(*first.findChild<AppPageToolbar*>(), QStringLiteral("apppage-toolbar-period"));
    QTest::mouseClick(period, Qt::LeftButton);
    QMenu* menu = period->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }));
    QStringList titles;
    QAction* week = nullptr;
    for (QAction* action : menu->actions()) {
        // The tick is joined to the title, so one comparison covers the order, the wording and
        // which period is checked.
        titles.append(action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString()));
        if (action->text() == QStringLiteral("Last 7 Days")) {
            week = action;
        }
    }
    EXPECT_EQ(titles, (QStringList{"Last 7 Days", "Last 28 Days ✓", "Last 3 Months", "Last Year"}));
    ASSERT_NE(week, nullptr);
    // Menu entries are not widgets, so the click goes to the menu, at the place where the entry is
    // drawn.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(week).center());
    EXPECT_EQ(period->currentText(), QStringLiteral("Last 7 Days"));
    // The choice is stored in the shared defaults, in days. The other window may take a turn or
    // more to show 7 in its toolbar, and it replaces its content for the new period.
    EXPECT_EQ(services->defaults().integer(QStringLiteral("performance.period")), 7);
    ASSERT_TRUE(waitFor([secondToolbar] { return secondToolbar->state().periodDays == 7; }));
    EXPECT_EQ(
        test::child<PopUpButton>(secondToolbar, QStringLiteral("periodMenu"))->currentData().toInt(),
        7);
    EXPECT_NE(second.content(), shownBefore);

    // The storefront too: both windows show the app's new storefront.
    emit test::child<AppPageToolbar>(first)->storefrontChosen(QStringLiteral("GB"));
    // Sent as "GB" and found as "gb": the code is in lower case by the time it reaches the state.
    ASSERT_TRUE(waitFor([secondToolbar] { return secondToolbar->state().storefront == "gb"; }));
}

// A double-click on a storefront's row opens its Plan: the page that held the table goes while
// the table is still inside its own double-click, so it must outlive that event.
TEST_F(AppDetailViewTest, ADoubleClickOnAStorefrontRowOpensItsPlanAndOutlivesThePage) {
    app->setAscConnected(true);
    // Two storefronts with 60 days each make 120 rows, from 1 February to 1 April 2025. That
    // covers a period of 28 days and the 28 before it, 56 together.
    QList<DailyMetric> metrics;
    for (const QString& code : {QStringLiteral("us"), QStringLiteral("de")}) {
        for (int day = 0; day < 60; ++day) {
            DailyMetric row;
            row.date = QDate(2025, 2, 1).addDays(day).toString(Qt::ISODate);
            row.territory = code;
            row.source = DiscoverySource::search;
            row.impressions = 300 + day;
            row.pageViews = 80;
            row.firstDownloads = 20;
            metrics.append(row);
        }
    }
    services->asc().setPerformance({{app->appId(), metrics}});
    services->defaults().setInteger(QStringLiteral("performance.period"), 28);
    // Built before the page exists, for the month that the 28 in the defaults stands for, so the
    // page finds its reports ready.
    runTask(services->asc().buildReports(app->appId(), PerformancePeriod::month));
    window.setSection(RunTab::Performance);
    AppDetailView& view = makePage();
    view.show();
    QTableView* table = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // Searched again each turn, since the card may appear, and its rows arrive, after the page
        // is shown. Two rows make one for each storefront.
        auto* card = view.content()->findChild<StorefrontTableCard*>();
        table = card ? card->findChild<QTableView*>() : nullptr;
        return table != nullptr && table->model()->rowCount() >= 2;
    }));
    QPointer<QWidget> performance = view.content();
    const QModelIndex row = table->model()->index(0, 0);
    // Read before the click: afterwards the table and its model go, and the index with them.
    const QString code = row.data(StorefrontTableModel::codeRole).toString();
    // A user's double-click: a press and release, then the second press Qt tells as a double.
    const QPoint at = table->visualRect(row).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window.section(), RunTab::Plan);
    EXPECT_EQ(app->storefront().toLower(), code.toLower());
    // Directly after the double-click the old content is hidden but still exists, with the table
    // in it.
    EXPECT_TRUE(performance->isHidden());
    // deleteLater() normally waits for the event loop; sending the deferred deletes by hand ends
    // the old content now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(performance.isNull());
    EXPECT_NE(view.content(), nullptr);
}

// The toolbar's storefront picker, reached by the keyboard, opens its list for Return and
// keypad Enter as it does for Space, in the regular toolbar and the compact one.
TEST_F(AppDetailViewTest, TheToolbarsStorefrontPickerOpensForReturnAsForSpace) {
    AppDetailView& view = makePage();
    view.show();
    QApplication::setActiveWindow(&view);
    for (const int width : {1500, 1000}) {
        SCOPED_TRACE(width);
        window.setWindowWidth(width);
        StorefrontPicker* picker = view.findChild<AppPageToolbar*>()->storefrontPicker();
        ASSERT_NE(picker, nullptr);
        // Keypad Enter carries the keypad modifier, as a real press of that key does.
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                             std::pair{Qt::Key_Enter, Qt::KeypadModifier},
                                             std::pair{Qt::Key_Space, Qt::NoModifier}}) {
            SCOPED_TRACE(int(key));
            picker->setFocus(Qt::TabFocusReason);
            ASSERT_FALSE(picker->isOpen());
            QTest::keyClick(picker, key, modifiers);
            EXPECT_TRUE(picker->isOpen());
            // Closed again, and what closing left for deferred deletion is cleared away, so that
            // the next key starts from a closed list.
            if (picker->isOpen()) {
                picker->toggle();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(AppDetailViewTest, DeletingTheShownAnalysisAsksFirstAndReturnNeverDeletes) {
    auto run = addRun(app, QStringLiteral("us"), QDateTime(QDate(2026, 4, 2), QTime(9, 0), Qt::UTC));
    AppDetailView& view = makePage();
    view.show();
    // Asks anew and gives back the one alert on screen; none, or more than one, gives null and
    // fails the caller's assert.
    const auto question = [&view]() -> AlertSheet* {
        view.askToDeleteRun();
        const QList<AlertSheet*> shown = shownSheets<AlertSheet>(view);
        return shown.size() == 1 ? shown.first() : nullptr;
    };
    // Escape and Return, Cancel's on a question that destroys, both keep the analysis.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        AlertSheet* sheet = question();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title(), QStringLiteral("Delete this analysis?"));
        EXPECT_EQ(sheet->message(), QStringLiteral("The judged searches and your ticks for this "
                                                   "analysis are removed. Other analyses are kept."));
        ASSERT_NE(sheet->defaultButton(), nullptr);
        EXPECT_EQ(sheet->defaultButton()->text(), QStringLiteral("Cancel"));
        // Sent where typing would arrive: to the widget focused in the sheet, or to the sheet
        // itself when there is none.
        QTest::keyClick(sheet->focusWidget() != nullptr ? sheet->focusWidget() : sheet, key);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_FALSE(run->isDeleted());
        // Removes the closed alert for good before the question is asked again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AlertSheet* sheet = question();
    ASSERT_NE(sheet, nullptr);
    saveShots(*sheet, QStringLiteral("apppage-delete-analysis"));
    for (QAbstractButton* button : sheet->buttons()) {
        if (button->text() == QStringLiteral("Delete")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_TRUE(run->isDeleted());
    // The one analysis the app had is gone, so the window has none to move to.
    EXPECT_EQ(window.currentRun(), nullptr);
}

} // namespace
} // namespace vantora::test
