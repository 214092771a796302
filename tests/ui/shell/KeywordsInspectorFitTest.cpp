#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContext.h"
#include "support/WaitUntil.h"
#include "support/ui/Child.h"
#include "support/ui/PlanRunFixture.h"
#include "support/ui/WidgetShots.h"
#include "ui/apppage/AppDetailView.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordTableProxy.h"
#include "ui/keywords/KeywordsListView.h"
#include "ui/keywords/RunView.h"
#include "ui/kit/InspectorToggle.h"
#include "ui/plan/PlanView.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SidebarSectionRow.h"
#include "ui/shell/SidebarView.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

// A habit tracker with one analysis of its searches in its own storefront.
std::shared_ptr<TrackedApp> appWithRun(ShellFixture& fixture) {
    auto app = fixture.addApp(QStringLiteral("1450000001"), QStringLiteral("Streakly"));
    AnalysisResults results;
    results.listing.appId = app->appId();
    results.listing.country = QStringLiteral("us");
    results.listing.name = QStringLiteral("Streakly: Habit Tracker");
    results.weights = Weights{0.55, 0.30, 0.15};
    results.judge = QStringLiteral("kelo:kelo-latest");
    results.generatedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    results.minScore = 45;
    auto run = std::make_shared<AnalysisRun>(results);
    fixture.context().insert(run);
    run->setApp(app);
    for (const ScoredKeyword& keyword : test::PlanRunFixture::habitSearches()) {
        auto result = std::make_shared<KeywordResult>(keyword);
        fixture.context().insert(result);
        run->appendKeyword(result);
    }
    fixture.context().save();
    return app;
}

void clickSection(const MainWindow& window, RunTab tab) {
    for (SidebarSectionRow* row : window.sidebar()->findChildren<SidebarSectionRow*>()) {
        if (row->text() == runTabTitle(tab)) {
            QTest::mouseClick(row, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no sidebar row " << runTabTitle(tab).toStdString();
}

TEST(KeywordsInspectorFitTest, TheInspectorOpensBesideTheKeywordsTableFromAContentAreaOf930) {
    ShellFixture fixture;
    appWithRun(fixture);
    MainWindow window(*fixture.services);
    window.show();
    ASSERT_EQ(window.size(), QSize(1360, 860));
    WindowModel& model = window.session().model();
    clickSection(window, RunTab::Keywords);
    ASSERT_EQ(model.section(), RunTab::Keywords);
    // The section left is deleted at the next turn; only the one shown is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* page = window.findChild<AppDetailView*>();
    ASSERT_NE(page, nullptr);
    auto* list = page->findChild<KeywordsListView*>();
    ASSERT_NE(list, nullptr);
    QToolButton* toggle = test::child<InspectorToggle>(page)->button();
    QWidget* column = page->findChild<QWidget*>(QStringLiteral("inspectorColumn"));

    // The default window leaves room for the inspector: the user can hide and show it.
    ASSERT_TRUE(test::waitUntil([&] { return column->isVisible(); }));
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Hide the inspector (Ctrl+Alt+I)"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(column->isVisible());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Show the inspector (Ctrl+Alt+I)"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(column->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return column->width() == 360; }));

    // Beside it the whole table fits its pane: nothing scrolls sideways, and every column
    // keeps room for its heading with the sort mark and for its figures.
    QTableView* table = list->table();
    QHeaderView* header = table->horizontalHeader();
    const auto fitsItsPane = [&] {
        QCoreApplication::processEvents();
        if (table->horizontalScrollBar()->isVisible() ||
            table->horizontalScrollBar()->maximum() != 0) {
            return false;
        }
        for (const KeywordColumn column : allKeywordColumns) {
            if (header->sectionSize(int(column)) < header->sectionSizeHint(int(column)) ||
                header->sectionSize(int(column)) < keywordColumnMinimumWidth(column)) {
                return false;
            }
        }
        return header->length() == table->viewport()->width();
    };
    EXPECT_TRUE(test::waitUntil(fitsItsPane, 5000));
    // The same with the table sorted, whose heading then shows its mark.
    table->sortByColumn(int(KeywordColumn::popularity), Qt::DescendingOrder);
    EXPECT_TRUE(test::waitUntil(fitsItsPane, 5000));
    table->sortByColumn(int(KeywordColumn::fit), Qt::DescendingOrder);
    // Looked at once the section has faded in.
    ASSERT_TRUE(test::waitUntil([&] {
        for (QWidget* part = list; part != page; part = part->parentWidget()) {
            if (part->graphicsEffect()) {
                return false;
            }
        }
        return true;
    }));
    test::saveShots(window, QStringLiteral("shell-keywords-inspector-default-size"));

    // One point narrower than 930 of content, the inspector gives way and the toggle says why;
    // at 930 it comes back, as the user left it.
    // The sidebar may take a share of a new width, so the window is sized until the content
    // area has the width asked for.
    const auto contentTo = [&](int content) {
        for (int round = 0; round < 5 && model.contentWidth() != content; ++round) {
            const double before = model.windowWidth();
            window.resize(window.width() + content - int(model.contentWidth()), 860);
            test::waitUntil([&] { return model.windowWidth() != before; });
            QCoreApplication::processEvents();
        }
        return model.contentWidth() == content;
    };
    ASSERT_TRUE(contentTo(929)) << model.contentWidth();
    EXPECT_FALSE(column->isVisible());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Make the window wider to show the inspector"));
    EXPECT_TRUE(model.showInspector());
    ASSERT_TRUE(contentTo(930)) << model.contentWidth();
    EXPECT_TRUE(column->isVisible());
    EXPECT_TRUE(toggle->isEnabled());
}

// Moving among a run's sections keeps its page: the one page shows each section's screen with
// the run's figures, and only another section outside the run makes a page anew.
TEST(KeywordsInspectorFitTest, MovingBetweenPlanAndKeywordsKeepsTheRunPage) {
    ShellFixture fixture;
    const std::shared_ptr<TrackedApp> app = appWithRun(fixture);
    MainWindow window(*fixture.services);
    window.show();
    WindowModel& model = window.session().model();
    const qsizetype searches = test::PlanRunFixture::habitSearches().size();
    // The rows a table made for the run on its own shows.
    KeywordsListView made(ScreenContext{*fixture.services, model, ScreenFactory::parts()},
                          app->runs().first(), app);
    const qsizetype listed = made.proxy()->rowCount();
    ASSERT_GT(listed, 0);
    const auto runPage = [&window]() -> RunView* {
        // A page left is deleted at the next turn; only the one shown counts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RunView* shown = nullptr;
        for (RunView* page : window.findChildren<RunView*>()) {
            if (page->isVisibleTo(&window)) {
                shown = page;
            }
        }
        return shown;
    };
    const auto planRows = [&] {
        const auto* plan = qobject_cast<PlanView*>(runPage() ? runPage()->screen() : nullptr);
        return plan ? plan->model().rowCount : -1;
    };
    const auto tableRows = [&] {
        const auto* list =
            qobject_cast<KeywordsListView*>(runPage() ? runPage()->screen() : nullptr);
        return list ? list->proxy()->rowCount() : -1;
    };

    clickSection(window, RunTab::Plan);
    ASSERT_EQ(model.section(), RunTab::Plan);
    const QPointer<RunView> page = runPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return planRows() == searches; })) << planRows();

    clickSection(window, RunTab::Keywords);
    ASSERT_EQ(model.section(), RunTab::Keywords);
    EXPECT_EQ(runPage(), page.data());
    EXPECT_TRUE(test::waitUntil([&] { return tableRows() == listed; })) << tableRows();

    clickSection(window, RunTab::Plan);
    EXPECT_EQ(runPage(), page.data());
    EXPECT_TRUE(test::waitUntil([&] { return planRows() == searches; })) << planRows();
    // The page comes in as a new one would, and is left whole once it has.
    EXPECT_TRUE(
        test::waitUntil([&] { return page.isNull() || page->graphicsEffect() == nullptr; }));

    clickSection(window, RunTab::Rankings);
    clickSection(window, RunTab::Plan);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull()) << "a page left for Rankings is made anew";
    EXPECT_TRUE(test::waitUntil([&] { return planRows() == searches; })) << planRows();
}

} // namespace
} // namespace vantora
