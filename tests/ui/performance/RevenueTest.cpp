/*
 * Checks the wording, cards, chart points and sorting that RevenueTexts derives from a
 * FinanceReport, then the RevenueView widget that shows such a report. The text tests build
 * reports by hand and compare exact strings and counts, so they need no services or window. The
 * view test takes the longer path: it writes a performance file to disk, has the ASC session load
 * it, and reads the figures back out of the tables. There the order matters: connect the app, save
 * and load the file, then build the view.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTableView>

#include "PerformanceFixtures.h"
#include "app/AppServices.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/DayString.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "reports/ASCSession.h"
#include "reports/PerformanceFile.h"
#include "support/WaitUntil.h"
#include "support/ui/HeadingClick.h"
#include "support/ui/WidgetShots.h"
#include "ui/performance/PeriodPhrases.h"
#include "ui/performance/RevenueTexts.h"
#include "ui/performance/PlanCellDelegate.h"
#include "ui/performance/RevenueView.h"
#include "ui/kit/MetricStrip.h"

namespace vantora {
namespace {

// The shared starting report has no plans and no monthly revenue, so each test adds just what it
// examines. Both ends of the window count: March 4 to March 31 is 28 days.
FinanceReport revenueReport() {
    FinanceReport report;
    report.window = {QStringLiteral("2025-03-04"), QStringLiteral("2025-03-31"), 28};
    report.proceeds = 1234.5;
    report.sales = 1800;
    report.purchases = 1;
    return report;
}

TEST(RevenueTextsTest, SummaryAndCardsFollowThePlans) {
    // The default locale is process-wide and stays set after this test. The expected texts depend
    // on US forms such as "$1,235" and "Mar 10".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FinanceReport report = revenueReport();
    EXPECT_EQ(RevenueTexts::summary(QStringLiteral("Habit"), report, PerformancePeriod::month),
              QStringLiteral("Habit earned $1,235 from 1 purchase in the last 28 days."));
    ASSERT_EQ(RevenueTexts::metrics(report, PerformancePeriod::month).size(), 1);

    ProductSummary plan;
    plan.product = QStringLiteral("Pro");
    plan.duration = QStringLiteral("1 month");
    plan.paid = 1;
    // A plan switches the summary from purchases to subscribers. The first sales day, March 10,
    // falls after the window's start on March 4, so the earnings are worded "since Mar 10" instead
    // of "in the last 28 days".
    report.products = {plan};
    report.mrr = 9.99;
    report.previousMRR = 0;
    report.salesFirstDate = QStringLiteral("2025-03-10");
    EXPECT_EQ(RevenueTexts::summary(QStringLiteral("Habit"), report, PerformancePeriod::month),
              QStringLiteral("Habit brings in about $9.99 a month from 1 paying subscriber, and "
                             "earned $1,235 since Mar 10."));
    const QList<Metric> cards = RevenueTexts::metrics(report, PerformancePeriod::month);
    EXPECT_EQ(cards[0].note, QStringLiteral("estimated"));
    EXPECT_FALSE(cards[0].trend);
    EXPECT_EQ(cards[1].note, QStringLiteral("all renewing"));
    // With a previous figure of 0 the card had no trend and its note was just "estimated"; a
    // nonzero one adds the comparison. The 28 days in the note match the report's window, not the
    // 14 passed here.
    report.previousMRR = 5;
    EXPECT_EQ(RevenueTexts::metrics(report, PeriodPhrases::periodOf(14))[0].note,
              QStringLiteral("vs 28 days ago, estimated"));
    // Only the paid count was filled in, so it alone shows a number and the four other cells show
    // an en dash.
    EXPECT_EQ(RevenueTexts::planCells(plan),
              (QStringList{QStringLiteral("1"), QStringLiteral("\u2013"), QStringLiteral("\u2013"),
                           QStringLiteral("\u2013"), QStringLiteral("\u2013")}));
    EXPECT_TRUE(RevenueTexts::plansInfo(report).startsWith(QStringLiteral("Subscribers on the last day with data.")));
}

TEST(RevenueTextsTest, YearEarningsAreWeeksFromTheFirstSalesDay) {
    FinanceReport report = revenueReport();
    for (int day = 0; day < 365; ++day) {
        report.dailyProceeds.append({dayString(20000 + day), 1.0});
    }
    // 365 days make 52 full weeks and one day over, hence 53 points. Weeks are counted from the
    // first day, so the short week comes last and sums to a single day's 1.0.
    const QList<TrendPoint> weeks = RevenueTexts::earningsPoints(report, true);
    ASSERT_EQ(weeks.size(), 53);
    EXPECT_EQ(weeks.last().value, 1.0);
    report.window.start = dayString(20000);
    // Sales now begin seven days after the window does. The days before them are left out of the
    // daily points: 365 - 7 = 358.
    report.salesFirstDate = dayString(20007);
    EXPECT_EQ(RevenueTexts::earningsPoints(report, false).size(), 358);
}

TEST(RevenueTextsTest, PendingAndStorefrontPaging) {
    const QStringList two{QStringLiteral("App Store Purchases Standard"),
                          QStringLiteral("App Store Subscription State Report Standard")};
    EXPECT_FALSE(RevenueTexts::pending(true, true, two));
    // The first two names alone leave nothing pending; adding the third to the same call does.
    EXPECT_TRUE(RevenueTexts::pending(true, true,
                                      two + QStringList{QStringLiteral("App Store Subscription Event Report Standard")}));
    EXPECT_TRUE(RevenueTexts::pending(false, true, {}));
    // Ten rows are the limit: with exactly 10 there is nothing more to show and so no title, while
    // 11 gives one and stays cut to 10 until expanded.
    EXPECT_EQ(RevenueTexts::showAllTitle(10, false), std::nullopt);
    EXPECT_EQ(RevenueTexts::showAllTitle(11, false), QStringLiteral("Show All 11"));
    EXPECT_EQ(RevenueTexts::shownTerritories(11, false), 10);
    EXPECT_EQ(RevenueTexts::shownTerritories(11, true), 11);

    FinanceReport report = revenueReport();
    // The input starts with "us", which neither sort below may put first, so both checks fail if
    // the rows keep their given order.
    report.territories = {{QStringLiteral("us"), 5, 1}, {QStringLiteral("de"), 50, 2}, {QStringLiteral("abc"), 1, 1}};
    const QList<TerritoryRow> byName =
        RevenueTexts::sorted(RevenueTexts::territories(report), TerritoryColumn::name, true);
    EXPECT_EQ(byName.first().territory, QStringLiteral("abc"));
    EXPECT_EQ(RevenueTexts::sorted(RevenueTexts::territories(report), TerritoryColumn::proceeds, false)
                  .first()
                  .territory,
              QStringLiteral("de"));
}

TEST(RevenueViewTest, ShowsTheFinanceReportOfTheSavedFigures) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>());
    auto app = std::make_shared<TrackedApp>(QStringLiteral("321"), QStringLiteral("Habit Pro: Daily"),
                                            QStringLiteral("Maker"), QStringLiteral("US"), QString(),
                                            QString(), QString(), std::nullopt);
    RevenueView waiting(services.asc(), services.defaults(), app);
    EXPECT_EQ(waiting.screen(), RevenueView::Screen::notConnected);
    // Its button asks the owner for the settings.
    QSignalSpy settings(&waiting, &RevenueView::settingsRequested);
    QAbstractButton* open = nullptr;
    for (QAbstractButton* button : waiting.findChildren<QAbstractButton*>()) {
        // A button that doesn't match keeps the earlier find, so the pointer stays null only if no
        // button has this text.
        open = button->text() == QStringLiteral("Open Settings") ? button : open;
    }
    ASSERT_NE(open, nullptr);
    open->click();
    EXPECT_EQ(settings.size(), 1);
    app->setAscConnected(true);

    PerformanceFile file;
    file.builtAt = QDateTime::currentDateTimeUtc();
    file.metrics = test::performanceMetrics({QStringLiteral("us")}, 40);
    FinanceData finance;
    const qint64 last = *dayNumber(QStringView(u"2025-03-31"));
    for (int day = 0; day < 40; ++day) {
        // The days run up to and including the last one: day 0 is February 20 and day 39 is March
        // 31.
        const QString date = dayString(last - 39 + day);
        finance.sales.append({date, QStringLiteral("Pro"), QStringLiteral("US"), 3, 12.5 + day % 5, 18});
        // A second storefront gives the table two rows, which the sorting check at the end needs.
        finance.sales.append({date, QStringLiteral("Pro"), QStringLiteral("DE"), 1, 4.0, 6});
        finance.states.append({date, QStringLiteral("Pro"), QStringLiteral("1 Month"), 40 + day, 3, 5, 1});
    }
    file.finance = finance;
    const QString path = *services.asc().performanceFileURL(app->appId());
    // Opening a QFile for writing doesn't create missing folders, so the folder has to exist
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.toJson());
    // Closing flushes the buffered bytes, so the load below reads the complete file.
    out.close();
    services.asc().loadPerformanceFile(app->appId());

    RevenueView view(services.asc(), services.defaults(), app);
    view.resize(1200, 1500);
    view.show();
    // Handling one round of events can post further ones, so several rounds run before the layout
    // is checked.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    ASSERT_EQ(view.screen(), RevenueView::Screen::report);
    for (auto* strip : view.findChildren<MetricStrip*>()) {
        EXPECT_GT(strip->height(), 0);
    }
    test::saveShots(view, QStringLiteral("performance-revenue"));

    // A plan's cell names the plan and, drawn quieter beside it, its period; it is read out as both.
    QTableView* plans = nullptr;
    for (auto* table : view.findChildren<QTableView*>()) {
        plans = table->model()->headerData(0, Qt::Horizontal) == QStringLiteral("Plan") ? table : plans;
    }
    ASSERT_NE(plans, nullptr);
    const QModelIndex plan = plans->model()->index(0, 0);
    EXPECT_EQ(plan.data().toString(), "Pro");
    EXPECT_EQ(plan.data(PlanCellDelegate::durationRole).toString(), "1 Month");
    EXPECT_EQ(plan.data(Qt::AccessibleTextRole).toString(), "Pro, 1 Month");
    EXPECT_NE(qobject_cast<PlanCellDelegate*>(plans->itemDelegateForColumn(0)), nullptr);

    // The mouse sorts the storefronts by name, then turns the order round; each sort draws the
    // table anew, so it is found again after each click.
    const auto storefronts = [&view]() -> QTableView* {
        for (auto* table : view.findChildren<QTableView*>()) {
            if (table->model()->headerData(0, Qt::Horizontal) == QStringLiteral("Storefront")) {
                return table;
            }
        }
        return nullptr;
    };
    for (const QString& first : {QStringLiteral("Germany"), QStringLiteral("United States")}) {
        QTableView* table = storefronts();
        ASSERT_NE(table, nullptr);
        test::clickHeading(*table, 0);
        ASSERT_TRUE(test::waitUntil([&] {
            QTableView* now = storefronts();
            // The sorted table may not be there yet when this is polled, so a null result means
            // try again.
            return now != nullptr && now->model()->index(0, 0).data().toString().endsWith(first);
        })) << first.toStdString();
    }
}

} // namespace
} // namespace vantora
