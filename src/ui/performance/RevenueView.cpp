/*
 * Builds an app's revenue page out of session state: refresh() settles on one of five screens, and
 * when there is a finance report makeReport() stacks the header, the charts, the storefront table
 * and the plans. Wording and figures come from RevenueTexts; the code here places them in widgets.
 * Clicks in the storefront section change the sort and show-all fields and then ask for a refresh.
 * Those fields are part of the signature that refresh() compares, so a click leads to a rebuilt
 * page rather than a patched table.
 */
#include "ui/performance/RevenueView.h"

#include <cmath>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "platform/Async.h"
#include "platform/NumberFormats.h"
#include "platform/UserDefaults.h"
#include "reports/ASCSession.h"
#include "model/Storefront.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Lede.h"
#include "ui/kit/MetricStrip.h"
#include "ui/kit/Page.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SectionHeader.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/TableTuner.h"
#include "ui/kit/TrendChart.h"
#include "ui/performance/AlternateRowTint.h"
#include "ui/kit/CenteredState.h"
#include "ui/kit/LinkButton.h"
#include "ui/performance/PeriodPhrases.h"
#include "ui/performance/PlanCellDelegate.h"
#include "ui/performance/ReportsPreparingView.h"
#include "ui/kit/ShortDayText.h"
#include "ui/kit/SideBySide.h"
#include "ui/kit/MiniSpinner.h"

namespace vantora {

namespace {

// Shared by the table tuner, the fixed table height and the plan delegate. They have to agree,
// because a table with its scroll bars off cannot reach rows that fall outside its height.
constexpr int revenueRowHeight = 24;

// The table is as tall as its rows, so nothing scrolls inside it; rows must therefore match the
// number of rows in the model. The caller still has to give the model a parent, since setModel()
// does not take ownership.
QTableView* revenueTable(QStandardItemModel* model, int rows) {
    auto* table = new QTableView;
    table->setModel(model);
    TableTuner{revenueRowHeight, true, false}.apply(*table);
    AlternateRowTint::install(*table);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFrameShape(QFrame::NoFrame);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setFixedHeight(28);
    // Rows plus the 28 of the header and 6 spare: ten rows give 240 + 28 + 6 = 274. An empty table
    // keeps the room of one row, 58.
    table->setFixedHeight(std::max(rows, 1) * revenueRowHeight + 28 + 6);
    return table;
}

// Figures are set trailing so that their digits line up down a column; names are set leading. The
// item belongs to the model once it is appended.
QStandardItem* revenueCell(const QString& text, bool trailing) {
    auto* item = new QStandardItem(text);
    item->setTextAlignment(trailing ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

} // namespace

RevenueView::RevenueView(ASCSession& session, UserDefaults& defaults, std::shared_ptr<TrackedApp> app,
                         const MotionPreference* motion, QWidget* parent)
    : ReportPage(QStringLiteral("Revenue"), session, defaults, std::move(app), motion, parent) {
    // Called from this body because the members are initialised by now and virtual calls reach
    // this class's refresh(). During the base constructor they would not.
    start();
}

// The order of the tests decides the screen. A missing connection wins over the rest, and a report
// wins over a running sync, so figures already held stay on the page while newer ones download. A
// failed sync without a report has no screen of its own and ends up as preparing or noSales.
void RevenueView::refresh() {
    const QString appId = m_app->appId();
    const auto state = m_session.performanceState().value(appId);
    const std::optional<FinanceReport> report =
        m_app->ascConnected() ? m_session.financeReport(appId, period()) : std::nullopt;
    if (!m_app->ascConnected()) {
        m_screen = Screen::notConnected;
    } else if (report) {
        m_screen = Screen::report;
    } else if (state.kind == ASCSession::PerformanceState::Kind::syncing) {
        m_screen = Screen::downloading;
    } else if (RevenueTexts::pending(m_session.pendingReports().contains(appId),
                                     m_session.finance().contains(appId),
                                     m_session.pendingReports().value(appId))) {
        m_screen = Screen::preparing;
    } else {
        m_screen = Screen::noSales;
    }
    // The signature gathers what the page is built from, so that a refresh that changes nothing
    // leaves the widgets alone. A new input to the page must be added here too, or a change in it
    // will not show until something else changes.
    QStringList parts{QString::number(int(m_screen)), QString::number(int(state.kind)), state.text,
                      QString::number(periodDays(period())),
                      QString::number(m_session.performanceVersion().value(appId, 0)),
                      QString::number(m_session.finance().contains(appId)),
                      QString::number(int(m_territoryColumn)), QString::number(m_territoryAscending),
                      QString::number(m_showAllTerritories), m_app->name()};
    // The window can move while the period keeps its length, for example when 28 days end a day
    // later, so its two dates count as well.
    if (report) {
        parts << report->window.start << report->window.end;
    }
    // The separator keeps neighbouring fields apart: without it "1" and "23" would join to the
    // same text as "12" and "3".
    const QString signature = parts.join(QLatin1Char('\x1f'));
    // An equal signature is not enough by itself; there must also be content on the page to keep.
    if (signature == m_signature && content()) {
        return;
    }
    m_signature = signature;
    const QString& privacy = privacyNote();
    switch (m_screen) {
    case Screen::notConnected: {
        auto* open = new PillButton(QStringLiteral("Open Settings"), PillButton::Kind::prominent);
        connect(open, &QAbstractButton::clicked, this, &RevenueView::settingsRequested);
        EmptyStateView::Look look{QStringLiteral("dollarsign.circle"), hueSolid(Hue::accent), 72, false};
        replaceContent(new CenteredState(new EmptyStateView(
            QStringLiteral("Connect App Store Connect"),
            QStringLiteral("Vantora reads your subscriptions and earnings from App Store Connect. ") + privacy,
            look, {open}, m_motion)));
        return;
    }
    case Screen::report:
        // Screen::report is chosen only in the branch where report holds a value, so the
        // dereference has something to read.
        replaceContent(makeReport(*report));
        return;
    case Screen::downloading: {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setSpacing(10);
        column->addWidget(new MiniSpinner(16), 0, Qt::AlignHCenter);
        column->addWidget(new KitLabel(QStringLiteral("Downloading your App Store reports\u2026"),
                                       TextStyle::body, Palette::textSecondary()),
                          0, Qt::AlignHCenter);
        replaceContent(new CenteredState(box));
        return;
    }
    case Screen::preparing:
        replaceContent(new CenteredState(new ReportsPreparingView(
            m_session, m_app, QStringLiteral("sales and subscription reports"), std::nullopt, m_motion)));
        return;
    case Screen::noSales: {
        auto* check = new PillButton(QStringLiteral("Check Now"), PillButton::Kind::secondary);
        // The lambda takes the pointer and its own copy of the id, as the locals are gone by the
        // time of a click. With this as the context, the connection ends together with the page.
        ASCSession* session = &m_session;
        const QString id = appId;
        // The sync is the session's and runs to its end whether or not this page stays.
        connect(check, &QAbstractButton::clicked, this,
                [session, id] { fireAndForget(session->syncPerformance(id, true)); });
        EmptyStateView::Look look{QStringLiteral("dollarsign.circle"), hueSolid(Hue::accent), 72, false};
        replaceContent(new CenteredState(new EmptyStateView(
            QStringLiteral("No sales yet"),
            QStringLiteral("Apple's reports for this app have no purchases or subscriptions yet. New "
                           "reports arrive daily; Vantora checks every few hours while it is open."),
            look, {check}, m_motion)));
        return;
    }
    }
}

// Puts the page together from top to bottom. The storefront block is left out when the report has
// no territories, and the plans and activity blocks when it has no products, so an app without
// subscriptions gets a shorter page.
QWidget* RevenueView::makeReport(const FinanceReport& report) {
    const PerformancePeriod shown = period();
    // The year is drawn in runs of seven days, about 52 points instead of some 365. The same flag
    // picks the chart's points, its weekly option and the section's wording, which must stay in
    // step.
    const bool weekly = shown == PerformancePeriod::year;
    const auto state = m_session.performanceState().value(m_app->appId());
    // A failure without a text is passed on as no failure, so the status line is not handed an
    // empty message.
    const std::optional<QString> failure =
        state.kind == ASCSession::PerformanceState::Kind::failed && !state.text.isEmpty()
            ? std::optional<QString>(state.text)
            : std::nullopt;
    auto* page = new Page(1160);
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new PageHeader(
        QStringLiteral("Revenue"),
        RevenueTexts::status(state.kind == ASCSession::PerformanceState::Kind::syncing, failure, report),
        QStringLiteral("From your App Store Connect analytics reports. Earnings are Apple's estimates "
                       "in US dollars after tax and commission. Recurring revenue is estimated: each "
                       "plan's active subscriptions times what that plan earned per purchase over the "
                       "last 90 days, turned into a monthly amount. Subscribers who turned off "
                       "auto-renew still count until their period ends.")));
    // The dereference of salesFirstDate below relies on startsLate() being false when the report
    // has no first date.
    if (RevenueTexts::startsLate(report)) {
        column->addWidget(new StatusLine(
            QStringLiteral("Earnings start on %1, the first day Apple's analytics reports cover.")
                .arg(shortDayText(*report.salesFirstDate)),
            QStringLiteral("calendar.badge.clock"), hueSolid(Hue::accent)));
    }
    const QString brand = brandPart(m_app->displayName(m_app->storefront()));
    column->addWidget(new Lede(RevenueTexts::summary(brand, report, shown)));
    column->addWidget(new MetricStrip(RevenueTexts::metrics(report, shown), MetricStrip::Size::large));
    page->addBlock(header);

    TrendChart::Options earned;
    earned.title = QStringLiteral("Earned");
    earned.points = RevenueTexts::earningsPoints(report, weekly);
    // The headline figure is the report's own total, not a sum of the plotted points.
    earned.summary = formatDollars(report.proceeds);
    earned.tint = hueSolid(Hue::accent);
    earned.weekly = weekly;
    earned.format = [](double value) { return formatDollars(value); };
    QList<QWidget*> charts{new TrendChart(earned)};
    // Subscribers are charted only when there are plans and at least two days of counts, since one
    // day gives no course to draw. Otherwise the earnings chart stands alone.
    if (!report.products.isEmpty() && report.dailyActive.size() > 1) {
        TrendChart::Options active;
        active.title = QStringLiteral("Paying subscribers");
        active.points = RevenueTexts::activePoints(report);
        active.summary = formatCount(report.activeSubscriptions());
        active.style = TrendStyle::steps;
        active.tint = hueSolid(Hue::accent);
        active.format = [](double value) {
            // Turning NaN or infinity into an integer is undefined, so such values become a dash
            // before the cast. A value of 12.6 is shown as 13.
            return std::isfinite(value) ? formatCount(qint64(std::round(value))) : QStringLiteral("\u2013");
        };
        charts.append(new TrendChart(active));
    }
    page->addBlock(new PageSection(
        weekly ? QStringLiteral("Week by week") : QStringLiteral("Day by day"),
        QStringLiteral("Earnings per %1 after commission, and paying subscribers on each day. Hover "
                       "the charts for exact values.")
            .arg(weekly ? QStringLiteral("week") : QStringLiteral("day")),
        new SideBySide(charts, {.from = 620, .gap = 36, .stackGap = 28})));
    if (!report.territories.isEmpty()) {
        page->addBlock(makeTerritories(report));
    }
    if (!report.products.isEmpty()) {
        page->addBlock(makePlans(report));
        auto* activity = new QWidget;
        auto* activityColumn = new QVBoxLayout(activity);
        activityColumn->setContentsMargins(0, 0, 0, 0);
        activityColumn->setSpacing(12);
        activityColumn->addWidget(new SectionHeader(
            QStringLiteral("Subscription activity"),
            QStringLiteral("Subscription events %1, from Apple's subscription event report.")
                .arg(RevenueTexts::periodPhrase(report, shown))));
        auto* strip = new MetricStrip(RevenueTexts::activity(report), MetricStrip::Size::regular);
        // The page sizes its last block before the strip has settled its arrangement; a row of
        // figures is the least it needs.
        strip->setMinimumHeight(strip->sizeHint().height());
        activityColumn->addWidget(strip);
        page->addBlock(activity);
    }
    return page;
}

QWidget* RevenueView::makeTerritories(const FinanceReport& report) {
    // Sorting comes before the cut to the shown rows, so the short list holds the leading rows of
    // the current order. Picking another column can bring in different storefronts, not just
    // reorder the same ones.
    const QList<TerritoryRow> rows =
        RevenueTexts::sorted(RevenueTexts::territories(report), m_territoryColumn, m_territoryAscending);
    const int shown = RevenueTexts::shownTerritories(int(rows.size()), m_showAllTerritories);
    auto* model = new QStandardItemModel(0, 3);
    model->setHorizontalHeaderLabels({QStringLiteral("Storefront"), QStringLiteral("Earned"),
                                      QStringLiteral("Purchases")});
    for (int i = 0; i < shown; ++i) {
        const TerritoryRow& row = rows[i];
        // Without a flag the name stands alone, so that it does not start with the two spaces.
        const QString flag = flagEmoji(row.territory);
        model->appendRow({revenueCell(flag.isEmpty() ? row.name : flag + QStringLiteral("  ") + row.name, false),
                          revenueCell(formatDollars(row.proceeds), true),
                          revenueCell(formatCount(row.purchases), true)});
    }
    auto* table = revenueTable(model, shown);
    // The table now owns the model, and both go together when the page is rebuilt.
    model->setParent(table);
    table->setMaximumWidth(640);
    QHeaderView* header = table->horizontalHeader();
    header->resizeSection(0, 220);
    header->resizeSection(1, 110);
    header->resizeSection(2, 100);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // This only draws the arrow. The view's own sorting stays off because the cells hold formatted
    // text, which would compare as text and not as amounts. The cast works because TerritoryColumn
    // lists its values in the order of the columns.
    header->setSortIndicator(int(m_territoryColumn), m_territoryAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // A click on the current column flips the direction, and another column starts ascending. From
    // the initial descending earnings, a click on Earned gives ascending, then Storefront gives
    // names ascending, and Storefront again descending. The comparison has to come before
    // m_territoryColumn is overwritten.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        const auto picked = TerritoryColumn(std::clamp(section, 0, 2));
        m_territoryAscending = picked == m_territoryColumn ? !m_territoryAscending : true;
        m_territoryColumn = picked;
        requestRefresh();
    });
    LinkButton* toggle = nullptr;
    // No title means no toggle, and the section is then given a null link.
    if (const auto title = RevenueTexts::showAllTitle(int(rows.size()), m_showAllTerritories)) {
        toggle = new LinkButton(*title, nullptr, 12, QFont::Medium);
        connect(toggle, &QAbstractButton::clicked, this, [this] {
            m_showAllTerritories = !m_showAllTerritories;
            requestRefresh();
        });
    }
    return new PageSection(
        QStringLiteral("Earnings by storefront"),
        QStringLiteral("What Apple paid you after tax and commission for purchases in each storefront "
                       "%1, renewals included and refunds taken off.")
            .arg(RevenueTexts::periodPhrase(report, period())),
        table, toggle);
}

QWidget* RevenueView::makePlans(const FinanceReport& report) {
    auto* model = new QStandardItemModel(0, 6);
    // The headings after the first follow the order of the texts from planCells(), which are
    // appended by position.
    model->setHorizontalHeaderLabels({QStringLiteral("Plan"), QStringLiteral("Paying"),
                                      QStringLiteral("Won't renew"), QStringLiteral("Trials"),
                                      QStringLiteral("Earns per period"), QStringLiteral("Monthly value")});
    for (const ProductSummary& product : report.products) {
        QStandardItem* plan = revenueCell(product.product, false);
        // The cell's text is the plan name alone; the duration travels in its own role for the
        // delegate. Screen readers get both as one text, such as "Pro, 1 month", or just the name
        // when the duration is empty.
        plan->setData(product.duration, PlanCellDelegate::durationRole);
        plan->setData(product.duration.isEmpty() ? product.product
                                                 : product.product + QStringLiteral(", ") +
                                                       product.duration,
                      Qt::AccessibleTextRole);
        QList<QStandardItem*> cells{plan};
        for (const QString& text : RevenueTexts::planCells(product)) {
            cells.append(revenueCell(text, true));
        }
        model->appendRow(cells);
    }
    auto* table = revenueTable(model, int(report.products.size()));
    model->setParent(table);
    // The view does not take ownership of a delegate, so the table is passed as its parent.
    table->setItemDelegateForColumn(0, new PlanCellDelegate(revenueRowHeight, false, table));
    // One width for each of the six columns, 690 in total; a new column needs an entry here and a
    // higher loop bound.
    const int widths[] = {220, 80, 90, 70, 120, 110};
    for (int i = 0; i < 6; ++i) {
        table->horizontalHeader()->resizeSection(i, widths[i]);
    }
    return new PageSection(QStringLiteral("Subscription plans"), RevenueTexts::plansInfo(report), table);
}

} // namespace vantora
