/*
 * Runs the performance page and its cards as real widgets over an in-memory app. Metrics go into
 * the ASCSession, buildReports turns them into a report, and the view shows the screen that fits
 * the state of session and app. Requests travel the other way, as signals collected in a list or a
 * QSignalSpy. Widgets take up many changes through the event loop, so tests usually call settle or
 * waitUntil between a change and the check of its result.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include "PerformanceFixtures.h"
#include "app/AppServices.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "reports/ASCSession.h"
#include "support/PoolHold.h"
#include "support/RunTask.h"
#include "support/WaitUntil.h"
#include "support/ui/HeadingClick.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/PillButton.h"
#include "ui/performance/DiagnosisCard.h"
#include "ui/performance/FunnelView.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/MetricCard.h"
#include "ui/performance/PerformanceView.h"
#include "ui/performance/PeriodPhrases.h"
#include "ui/performance/ReportsPreparingView.h"
#include "ui/performance/SearchChartsCard.h"
#include "ui/kit/SideBySide.h"
#include "ui/performance/StorefrontTableCard.h"
#include "ui/performance/StorefrontTableModel.h"

namespace vantora {
namespace {

// Each test gets a new fixture, so services, app and planned start afresh. Views and cards are
// built on references into services and are made inside the test bodies, so they are gone before
// it is.
class PerformanceViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        services = std::make_unique<AppServices>(ModelContainer::inMemory(Schema::current()),
                                                 nullptr, std::make_shared<MemoryStore>());
        // The app's own storefront is US, and the page focuses on it until the scope changes.
        // Metrics without us therefore give a page without figure cards.
        app = std::make_shared<TrackedApp>(QStringLiteral("123"), QStringLiteral("Habit Pro"),
                                           QStringLiteral("Maker"), QStringLiteral("US"),
                                           QString(), QString(), QString(), std::nullopt);
        app->setAscConnected(true);
    }

    ASCSession& asc() { return services->asc(); }

    // This only hands over raw rows. The tests that expect a report run buildReports on them
    // before they make the view.
    void giveMetrics(const QStringList& storefronts, int days) {
        asc().setPerformance({{app->appId(), test::performanceMetrics(storefronts, days)}});
    }

    // Handling one event can post another, such as a layout after a resize, so the queue is worked
    // through several times. This does not wait for work on other threads; waitUntil is there for
    // that.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }

    std::unique_ptr<PerformanceView> makeView() {
        auto view = std::make_unique<PerformanceView>(asc(), services->defaults(), app);
        // The view is also the context object, so the connection ends with it. The lambda writes
        // to the fixture, which outlives the view.
        QObject::connect(view.get(), &PerformanceView::planRequested, view.get(),
                         [this](const QString& code) { planned.append(code); });
        view->resize(1200, 1400);
        return view;
    }

    // The figure cards over the page's charts.
    static qsizetype shownCards(const PerformanceView& view) {
        return view.content()->findChildren<MetricCard*>().size();
    }

    std::unique_ptr<AppServices> services;
    std::shared_ptr<TrackedApp> app;
    QStringList planned;
};

TEST_F(PerformanceViewTest, ChoosesItsScreenInOrder) {
    using S = PerformanceView::Screen;
    // Each row after the second switches off what decided the one before, while the flags further
    // right stay true. The rows therefore pin the order of precedence and not just the results,
    // and noActivity is what remains when nothing else applies.
    EXPECT_EQ(PerformanceView::choose(false, true, true, true, true, true), S::notConnected);
    EXPECT_EQ(PerformanceView::choose(true, true, true, true, true, true), S::report);
    EXPECT_EQ(PerformanceView::choose(true, false, false, true, true, true), S::skeleton);
    EXPECT_EQ(PerformanceView::choose(true, false, false, false, true, true), S::preparing);
    EXPECT_EQ(PerformanceView::choose(true, false, false, false, false, true), S::failed);
    EXPECT_EQ(PerformanceView::choose(true, false, false, false, false, false), S::noActivity);
}

TEST_F(PerformanceViewTest, ShowsTheReportAndKeepsItWhileANewPeriodBuilds) {
    // 200 days are enough for a 90-day period and the 90 days before it.
    giveMetrics({QStringLiteral("us"), QStringLiteral("de"), QStringLiteral("fr")}, 200);
    services->defaults().setInteger(performancePeriodKey(), 28);
    test::runTask(asc().buildReports(app->appId(), PerformancePeriod::month));
    auto view = makeView();
    view->show();
    settle();
    ASSERT_EQ(view->screen(), PerformanceView::Screen::report);
    ASSERT_NE(view->content(), nullptr);
    EXPECT_EQ(shownCards(*view), 4);
    test::saveShots(*view, QStringLiteral("performance-page"));
    // The storefront table's plan requests reach the page's owner.
    auto* storefronts = view->content()->findChild<StorefrontTableCard*>();
    ASSERT_NE(storefronts, nullptr);
    EXPECT_TRUE(storefronts->openPlan(QStringLiteral("de")));
    EXPECT_EQ(planned, QStringList{QStringLiteral("de")});

    services->defaults().setInteger(performancePeriodKey(), 90);
    const QString quarter = ASCSession::reportKey(app->appId(), PerformancePeriod::quarter);
    {
        // The 90-day report is built away from this thread; held there, the page is seen
        // while it builds: the 28-day report stays, with the loading mark.
        test::PoolHold hold;
        // The view takes up the stored 90 here and asks the session for the report under that
        // period's key.
        view->periodChanged();
        // The key shows that the build has begun, and the loading mark that the view has drawn it.
        // Only after both do the checks below say something about the page during a build.
        ASSERT_TRUE(test::waitUntil([&] { return asc().buildingReports().contains(quarter); }));
        ASSERT_TRUE(test::waitUntil([&] {
            return view->content()->findChild<QWidget*>(QStringLiteral("performanceLoading")) !=
                   nullptr;
        }));
        EXPECT_TRUE(view->building());
        EXPECT_EQ(view->screen(), PerformanceView::Screen::report);
        EXPECT_EQ(view->shownReport()->period, PerformancePeriod::month);
    }
    // Leaving the block releases the hold, so the build can finish. Once its key is gone, settle
    // gives the view time to swap the report.
    ASSERT_TRUE(test::waitUntil([&] { return !asc().buildingReports().contains(quarter); }));
    settle();
    EXPECT_FALSE(view->building());
    EXPECT_EQ(view->shownReport()->period, PerformancePeriod::quarter);
}

TEST_F(PerformanceViewTest, AStorefrontWithoutARowOffersAllStorefronts) {
    giveMetrics({QStringLiteral("de")}, 30);
    test::runTask(asc().buildReports(app->appId(), PerformancePeriod::month));
    auto view = makeView();
    view->show();
    settle();
    ASSERT_EQ(view->screen(), PerformanceView::Screen::report);
    // The figure cards and the diagnosis need a focused storefront and are left out, while the
    // table lists every storefront in the report and stays.
    EXPECT_EQ(shownCards(*view), 0);
    EXPECT_EQ(view->content()->findChild<DiagnosisCard*>(), nullptr);
    EXPECT_NE(view->content()->findChild<StorefrontTableCard*>(), nullptr);
    // The card's round chart icon is a decoration beside the sentence that says it all.
    int icons = 0;
    for (QWidget* child : view->content()->findChildren<QWidget*>()) {
        // The icon is recognised by its size and by having no children. The count after the loop
        // matters: if no widget matched, the role check would not have run at all.
        if (child->size() == QSize(30, 30) && child->children().isEmpty()) {
            ++icons;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(child)->role(), QAccessible::NoRole);
        }
    }
    EXPECT_EQ(icons, 1);
    test::saveShots(*view, QStringLiteral("performance-no-row"));
    // All storefronts together bring the figure cards back, now from the total, but a diagnosis is
    // made only for a single storefront.
    view->setScope(PerformanceScope::all);
    settle();
    EXPECT_EQ(shownCards(*view), 4);
    EXPECT_EQ(view->content()->findChild<DiagnosisCard*>(), nullptr);
}

TEST_F(PerformanceViewTest, WaitsForAppleWithoutFigures) {
    auto view = makeView();
    view->show();
    settle();
    EXPECT_EQ(view->screen(), PerformanceView::Screen::preparing);
    test::saveShots(*view, QStringLiteral("performance-preparing"));
    // The view follows the app object itself, so changing the flag switches the screen without a
    // new view.
    app->setAscConnected(false);
    settle();
    EXPECT_EQ(view->screen(), PerformanceView::Screen::notConnected);
    // Its button asks the owner for the settings.
    QSignalSpy settings(view.get(), &PerformanceView::settingsRequested);
    QAbstractButton* open = nullptr;
    for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
        open = button->text() == QStringLiteral("Open Settings") ? button : open;
    }
    ASSERT_NE(open, nullptr);
    open->click();
    EXPECT_EQ(settings.size(), 1);
}

TEST_F(PerformanceViewTest, StorefrontTableSortsCapsAndOpensPlans) {
    QStringList codes;
    const char* known[] = {"us", "de", "fr", "gb", "jp", "it", "es", "ca", "au", "br", "mx", "nl", "se"};
    for (const char* code : known) {
        codes.append(QString::fromLatin1(code));
    }
    giveMetrics(codes, 10);
    test::runTask(asc().buildReports(app->appId(), PerformancePeriod::month));
    PerformanceReport report = *asc().cachedReport(app->appId(), PerformancePeriod::month);
    StorefrontPerformance unknown = report.storefronts.first();
    unknown.territory = QStringLiteral("zz");
    // With zz added to the 13 known storefronts the card has 14 rows and starts with 12 of them.
    // openPlan refuses zz below and emits nothing, which is why just one request is counted after
    // two calls.
    report.storefronts.append(unknown);
    // The test owns the sort state and the card writes to it, so it is declared first and outlives
    // the card. The heading clicks further down are checked through it.
    StorefrontTableState state;
    StorefrontTableCard card(report, QStringLiteral("us"), state);
    QSignalSpy plans(&card, &StorefrontTableCard::planRequested);
    auto* table = card.findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    auto* showAll = card.findChild<LinkButton*>(QStringLiteral("showAllButton"));
    EXPECT_EQ(table->model()->rowCount(), 12);
    ASSERT_NE(showAll, nullptr);
    EXPECT_EQ(showAll->text(), QStringLiteral("Show All 14"));
    showAll->click();
    EXPECT_EQ(table->model()->rowCount(), 14);
    EXPECT_EQ(showAll->text(), QStringLiteral("Show Few"));
    EXPECT_FALSE(card.openPlan(QStringLiteral("zz")));
    EXPECT_TRUE(card.openPlan(QStringLiteral("de")));
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans.first().first().toString(), QStringLiteral("de"));
    EXPECT_EQ(StorefrontTableCard::planItemTitle(QStringLiteral("us"), QStringLiteral("us")),
              QStringLiteral("Open Plan"));
    EXPECT_EQ(StorefrontTableCard::planItemTitle(QStringLiteral("de"), QStringLiteral("us")),
              QStringLiteral("Open Plan for Germany"));

    // Each column keeps its own least width: one dragged narrower stops there, and the storefront
    // column, which takes what the others leave, keeps its own in a narrow card.
    QHeaderView* header = table->horizontalHeader();
    const int least[] = {130, 110, 110, 100, 100};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(StorefrontTableCard::minimumColumnWidth(column), least[column]);
    }
    card.show();
    QCoreApplication::processEvents();

    // The mouse sorts by the storefront's name, then turns the order round.
    const auto codeAt = [table](int row) {
        return table->model()->index(row, 0).data(StorefrontTableModel::codeRole).toString();
    };
    test::clickHeading(*table, 0);
    // The first click sorts by name upwards and the second turns the order round, so Australia
    // moves from the first row to the last.
    EXPECT_EQ(state.column, StorefrontColumn::name);
    EXPECT_TRUE(state.ascending);
    EXPECT_EQ(codeAt(0), QStringLiteral("au"));
    test::clickHeading(*table, 0);
    EXPECT_FALSE(state.ascending);
    EXPECT_EQ(codeAt(table->model()->rowCount() - 1), QStringLiteral("au"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    for (int column = 1; column < 5; ++column) {
        header->resizeSection(column, 40);
        EXPECT_EQ(header->sectionSize(column), least[column]) << column;
    }
    // The five least widths add up to 550, so a card of 300 has nothing left to share out, and
    // column 0 holds its 130 only by its own limit.
    card.resize(300, card.sizeHint().height());
    QCoreApplication::processEvents();
    EXPECT_GE(header->sectionSize(0), least[0]);
}

TEST_F(PerformanceViewTest, LayoutsSwitchAtTheirWidths) {
    SearchChartsCard charts({{QStringLiteral("2025-01-01"), 5, 1, 0},
                             {QStringLiteral("2025-01-02"), 6, 2, 0}},
                            QStringLiteral("the United States"), false);
    // The layout switches on the width inside the margins, so they are added to the outer size:
    // 620 inside is still side by side, and 619 is not.
    const int chrome = charts.contentsMargins().left() + charts.contentsMargins().right();
    charts.resize(620 + chrome, 400);
    charts.show();
    settle();
    EXPECT_TRUE(charts.charts()->isSideBySide());
    charts.resize(619 + chrome, 400);
    settle();
    EXPECT_FALSE(charts.charts()->isSideBySide());

    StorefrontPerformance focused;
    focused.search.impressions = 1000;
    DiagnosisCard diagnosis({FunnelDiagnosis::Kind::notRanking, QStringLiteral("Few"), QStringLiteral("d")},
                            focused, focused);
    QSignalSpy plans(&diagnosis, &DiagnosisCard::planRequested);
    // The same kind of limit with its own value: the card is wide from 760 inside its margins.
    const int margins = diagnosis.contentsMargins().left() + diagnosis.contentsMargins().right();
    diagnosis.resize(760 + margins, 300);
    diagnosis.show();
    settle();
    EXPECT_TRUE(diagnosis.isWide());
    diagnosis.resize(759 + margins, 300);
    settle();
    EXPECT_FALSE(diagnosis.isWide());
    auto* planButton = diagnosis.findChild<PillButton*>(QStringLiteral("planButton"));
    ASSERT_NE(planButton, nullptr);
    planButton->click();
    EXPECT_EQ(plans.size(), 1);
}

TEST_F(PerformanceViewTest, DiagnosisReadsItsStepsAndPassesOverItsIcon) {
    StorefrontPerformance focused;
    focused.search.impressions = 1000;
    focused.search.firstDownloads = 50;
    DiagnosisCard diagnosis({FunnelDiagnosis::Kind::seenNotChosen, QStringLiteral("Few"), QStringLiteral("d")},
                            focused, focused);
    diagnosis.show();
    settle();
    auto* funnel = diagnosis.findChild<FunnelView*>();
    ASSERT_NE(funnel, nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(funnel);
    ASSERT_NE(spoken, nullptr);
    // 50 of 1000 is 5.0%, and the same figures are passed as the overall ones, so both rates
    // agree. The comma in 1,000 comes from the locale set in SetUp.
    EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(),
              "Seen in search 1,000, 5.0% of those who saw you \u00b7 5.0% across all "
              "storefronts; Downloaded 50, No trials in this period; Paid 0");
    // The verdict's icon only repeats the title beside it.
    int icons = 0;
    for (QWidget* child : diagnosis.findChildren<QWidget*>()) {
        if (child->size() == QSize(36, 36)) {
            ++icons;
            QAccessibleInterface* icon = QAccessible::queryAccessibleInterface(child);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->role(), QAccessible::NoRole);
        }
    }
    EXPECT_EQ(icons, 1);
}

TEST_F(PerformanceViewTest, CheckNowOutlivesItsView) {
    // The view is held by a plain pointer because the test deletes it itself, right after the
    // click that starts the sync.
    auto* view = new ReportsPreparingView(asc(), app, QStringLiteral("analytics reports"), std::nullopt);
    view->show();
    auto* check = view->findChild<PillButton*>(QStringLiteral("checkButton"));
    ASSERT_NE(check, nullptr);
    check->click();
    // The sync belongs to the session; the view going away mid-way must not be touched after.
    delete view;
    // Whatever the sync still has queued runs here, with the view already gone. If its end
    // depended on the view, the state would stay at syncing or deleted memory would be used.
    settle();
    EXPECT_NE(asc().performanceState().value(app->appId()).kind,
              ASCSession::PerformanceState::Kind::syncing);
}

// A sync that records when the reports were asked for changes the sentence of a view already
// on screen.
TEST_F(PerformanceViewTest, ThePreparingSentenceFollowsWhenTheReportsWereAskedFor) {
    app->setReportsCreatedAt(std::nullopt);
    ReportsPreparingView view(asc(), app, QStringLiteral("analytics reports"), std::nullopt);
    view.show();
    EXPECT_TRUE(view.messageText().startsWith(
        QStringLiteral("Apple has not delivered this app's analytics reports yet.")));
    app->setReportsCreatedAt(QDateTime::currentDateTime().addDays(-3));
    // There is no settle between the setter and this check, so the sentence has to change within
    // the setter's own call.
    EXPECT_TRUE(view.messageText().startsWith(
        QStringLiteral("Vantora asked Apple for this app's analytics reports on ")));
}

TEST_F(PerformanceViewTest, PreparingTextsAndFailure) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // message takes the current time as an argument, so the texts do not depend on when the test
    // runs. 600 seconds before 15:00 is 14:50 on the same day, which reads as today, while three
    // days back is Mar 7 and is written as a date.
    const QDateTime now(QDate(2025, 3, 10), QTime(15, 0));
    EXPECT_EQ(ReportsPreparingView::message(QStringLiteral("analytics reports"),
                                            now.addSecs(-600), now, english),
              QStringLiteral("Vantora asked Apple for this app's analytics reports today at ") +
                  english.toString(QTime(14, 50), QLocale::ShortFormat) +
                  QStringLiteral(". The first ones usually arrive within two days; Vantora checks "
                                 "every few hours while it is open."));
    EXPECT_TRUE(ReportsPreparingView::message(QStringLiteral("x"), now.addDays(-3), now, english)
                    .contains(QStringLiteral("x on Mar 7.")));
    // An older request is dated in the order the locale writes a day and its month.
    EXPECT_TRUE(ReportsPreparingView::message(QStringLiteral("x"), now.addDays(-3), now,
                                              QLocale(QLocale::English, QLocale::UnitedKingdom))
                    .contains(QStringLiteral("x on 7 Mar.")));
    EXPECT_TRUE(ReportsPreparingView::message(QStringLiteral("x"), std::nullopt, now, english)
                    .startsWith(QStringLiteral("Apple has not delivered this app's x yet.")));
    // No sync has failed for this app in the session, so the text passed in comes back as it is.
    EXPECT_EQ(ReportsPreparingView::failureText(asc(), app->appId(), QStringLiteral("debug")),
              QStringLiteral("debug"));
}

} // namespace
} // namespace vantora
