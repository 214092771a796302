/*
 * Shows the Performance page of one app and swaps its whole content to fit the session's state.
 * refresh() is the centre: it starts a report build if needed, reads the session, lets choose()
 * pick a screen, and replaces the content when signature() differs from the one last shown. For a
 * report it first builds m_data, which makeReportPage() and its helpers then read. Picking another
 * scope changes a member and asks for a refresh instead of touching widgets.
 */
#include "ui/performance/PerformanceView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "platform/UserDefaults.h"
#include "reports/ASCSession.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/CardFrame.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Lede.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/Page.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TrendLabel.h"
#include "ui/kit/CenteredState.h"
#include "ui/performance/DiagnosisCard.h"
#include "ui/performance/FadeIn.h"
#include "ui/performance/PerformanceSkeleton.h"
#include "ui/performance/PeriodPhrases.h"
#include "ui/performance/ReportsPreparingView.h"
#include "ui/performance/SearchChartsCard.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/performance/Sparkline.h"

namespace vantora {

namespace {

// The no-row card's symbol in a small grey circle.
class PerformanceNoRowIcon : public QWidget {
public:
    PerformanceNoRowIcon() {
        setFixedSize(30, 30);
        // The sentence beside the icon tells the same, so screen readers skip it.
        hideFromAccessibility(*this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hueWash(Hue::neutral).resolve(palette()));
        painter.drawEllipse(rect());
        paintSymbol(painter, QStringLiteral("chart.bar"), QRectF(8, 8, 14, 14),
                    Palette::textSecondary().resolve(palette()));
    }
};

} // namespace

PerformanceView::PerformanceView(ASCSession& session, UserDefaults& defaults,
                                 std::shared_ptr<TrackedApp> app, const MotionPreference* motion,
                                 QWidget* parent)
    : ReportPage(QStringLiteral("Performance"), session, defaults, std::move(app), motion, parent) {
    start();
}

// The first match wins, so the order is the rule. An active report stays up during a sync or after
// a failure, which the page's subtitle can then tell. Syncing and failed together, with no active
// report, give the skeleton. Waiting is tested before failed, and noActivity is what remains once
// data has arrived and no work is running.
PerformanceView::Screen PerformanceView::choose(bool connected, bool reportHasActivity,
                                                bool syncing, bool building, bool waiting,
                                                bool failed) {
    if (!connected) {
        return Screen::notConnected;
    }
    if (reportHasActivity) {
        return Screen::report;
    }
    if (syncing || building) {
        return Screen::skeleton;
    }
    if (waiting) {
        return Screen::preparing;
    }
    return failed ? Screen::failed : Screen::noActivity;
}

// The report returned may cover another period than period(), as the fallback asks by app alone.
// Code that describes the figures has to take the period from the report itself.
std::optional<PerformanceReport> PerformanceView::shownReport() const {
    const QString appId = m_app->appId();
    if (auto report = m_session.cachedReport(appId, period())) {
        return report;
    }
    return m_session.lastReport(appId);
}

// True when the session has data for the app but no report for the current period. With no data at
// all it is false, and refresh() treats that as waiting instead.
bool PerformanceView::building() const {
    const QString appId = m_app->appId();
    return m_session.performance().contains(appId) && !m_session.cachedReport(appId, period());
}

void PerformanceView::setScope(PerformanceScope scope) {
    if (m_scope == scope) {
        return;
    }
    m_scope = scope;
    requestRefresh();
}

void PerformanceView::startBuild() {
    const QString appId = m_app->appId();
    const PerformancePeriod current = period();
    // The key joins app, days in the period and data version, in the form "app|30|2", with a
    // missing version counted as 0. A refresh with the same key returns without a second build; a
    // new data version or another period changes the key and lets one through.
    const QString key = appId + QLatin1Char('|') + QString::number(periodDays(current)) +
                        QLatin1Char('|') +
                        QString::number(m_session.performanceVersion().value(appId, 0));
    if (key == m_buildKey) {
        return;
    }
    // Stored before the build is launched, so a refresh that arrives while it runs finds the same
    // key.
    m_buildKey = key;
    // Built on a worker by the session; the page keeps its last report until this one lands.
    fireAndForget(m_session.buildReports(appId, current));
}

// Holds inputs that decide what is drawn. A new value that the content depends on has to be added
// here, or refresh() will take the page for unchanged and keep the old widgets. It reads m_screen,
// so that must be set first.
QString PerformanceView::signature() const {
    const QString appId = m_app->appId();
    const auto state = m_session.performanceState().value(appId);
    const std::optional<PerformanceReport> report = shownReport();
    QStringList parts{QString::number(int(m_screen)),
                      QString::number(int(m_scope)),
                      m_app->storefront().toLower(),
                      QString::number(int(state.kind)),
                      state.text,
                      QString::number(building()),
                      QString::number(periodDays(period())),
                      QString::number(m_session.performanceVersion().value(appId, 0))};
    if (report) {
        parts << QString::number(periodDays(report->period)) << report->firstDate
              << report->lastDate;
    }
    // The control character keeps neighbours apart: joined with nothing, "1" and "12" would read
    // like "11" and "2", and two different states would look equal.
    return parts.join(QLatin1Char('\x1f'));
}

void PerformanceView::refresh() {
    startBuild();
    const QString appId = m_app->appId();
    const auto state = m_session.performanceState().value(appId);
    const std::optional<PerformanceReport> report = shownReport();
    const QStringList pending = m_session.pendingReports().value(appId);
    // An app with no data in the session also counts as waiting. Without that clause, a connected
    // app that has not synced yet would fall through to noActivity and claim that Apple's reports
    // are empty.
    const bool waiting = pending.contains(QStringLiteral("App Store Discovery and Engagement Standard")) ||
                         pending.contains(QStringLiteral("App Downloads Standard")) ||
                         !m_session.performance().contains(appId);
    m_screen = choose(m_app->ascConnected(), report && PerformancePageData::hasActivity(*report),
                      state.kind == ASCSession::PerformanceState::Kind::syncing, building(),
                      waiting, state.kind == ASCSession::PerformanceState::Kind::failed);
    const QString now = signature();
    // Without content nothing is on screen, so the page is built even if the signatures match.
    // Otherwise an equal signature leaves the existing widgets alone.
    if (now == m_shownSignature && content()) {
        return;
    }
    m_shownSignature = now;
    m_data.reset();
    switch (m_screen) {
    case Screen::notConnected: {
        auto* open = new PillButton(QStringLiteral("Open Settings"), PillButton::Kind::prominent);
        open->setSymbol(QStringLiteral("gearshape"));
        connect(open, &QAbstractButton::clicked, this, &PerformanceView::settingsRequested);
        EmptyStateView::Look look{QStringLiteral("chart.line.uptrend.xyaxis"),
                                  hueSolid(Hue::accent), 72, false};
        replaceContent(new CenteredState(new EmptyStateView(
            QStringLiteral("Connect App Store Connect"),
            QStringLiteral("Vantora reads your impressions and downloads from App Store Connect and "
                           "shows how search performs in each storefront. ") +
                privacyNote(),
            look, {open}, m_motion)));
        return;
    }
    case Screen::report:
        // choose() picks this screen just when shownReport() gave a report with activity, so there
        // is one to dereference. m_data has to be filled before makeReportPage() runs.
        m_data = PerformancePageData::build(*report, m_scope, m_app->storefront());
        replaceContent(makeReportPage(*report));
        return;
    case Screen::skeleton:
        replaceContent(new PerformanceSkeleton(m_motion));
        return;
    case Screen::preparing:
    case Screen::failed:
        replaceContent(new CenteredState(new ReportsPreparingView(
            m_session, m_app, QStringLiteral("analytics reports"), std::nullopt, m_motion)));
        return;
    case Screen::noActivity: {
        const PerformancePeriod shown = report ? report->period : period();
        EmptyStateView::Look look{QStringLiteral("chart.bar"), hueSolid(Hue::accent), 72, false};
        replaceContent(new CenteredState(new EmptyStateView(
            QStringLiteral("No App Store activity yet"),
            QStringLiteral("Apple's reports for this app have no impressions or downloads in %1.")
                .arg(PeriodPhrases::last(shown)),
            look, {}, m_motion)));
        return;
    }
    }
}

QWidget* PerformanceView::makeHeaderAccessory() {
    auto* accessory = new QWidget;
    auto* row = new QHBoxLayout(accessory);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // This accessory belongs to the report screen, so a build at this point means an earlier
    // report is still shown. building() is part of the signature, so the page is rebuilt without
    // the label once the new report lands.
    if (building()) {
        auto* loading = new QWidget;
        auto* loadingRow = new QHBoxLayout(loading);
        loadingRow->setContentsMargins(0, 0, 0, 0);
        loadingRow->setSpacing(6);
        loadingRow->addWidget(new MiniSpinner(12));
        loadingRow->addWidget(new KitLabel(
            QStringLiteral("Loading %1\u2026").arg(PeriodPhrases::last(period())),
            TextStyle::caption, Palette::textSecondary()));
        loading->setObjectName(QStringLiteral("performanceLoading"));
        row->addWidget(loading);
        fadeIn(loading);
    }
    const QString code = m_app->storefront().toLower();
    auto* scope = new GlassSegmented(
        {{QVariant(int(PerformanceScope::storefront)), storefrontForCode(code).name(), std::nullopt,
          flagEmoji(code), QString()},
         {QVariant(int(PerformanceScope::all)), QStringLiteral("All Storefronts"), std::nullopt,
          QString(), QString()}},
        false);
    scope->setMotionPreference(m_motion);
    // The selection is set before picked is connected, so this initial choice cannot reach
    // setScope().
    scope->setSelection(QVariant(int(m_scope)));
    connect(scope, &GlassSegmented::picked, this, [this](const QVariant& value) {
        setScope(PerformanceScope(value.toInt()));
    });
    row->addWidget(scope);
    return accessory;
}

// Used when the report has no figures for the storefront. That cannot happen in the all scope,
// which takes report.total, so the button here leads to a page that has cards.
QWidget* PerformanceView::makeNoRowCard() {
    auto* card = new CardFrame(14);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new PerformanceNoRowIcon);
    auto* text = new KitLabel(
        QStringLiteral("No App Store activity in %1 in %2. Pick another storefront in the toolbar, "
                       "or look at all storefronts.")
            .arg(m_data->nameInSentence, PeriodPhrases::last(m_data->period)),
        TextStyle::body, Palette::textPrimary());
    text->setWordWrap(true);
    row->addWidget(text, 1);
    row->addSpacing(12);
    auto* all = new PillButton(QStringLiteral("All Storefronts"), PillButton::Kind::secondary);
    all->setSymbol(QStringLiteral("globe"));
    all->setCompact(true);
    connect(all, &QAbstractButton::clicked, this, [this] { setScope(PerformanceScope::all); });
    row->addWidget(all);
    return card;
}

// Extras go by position: the first card gets the comparison and the impressions sparkline, the
// second the download rate sparkline, later ones neither. Reordering the cards in
// PerformancePageData::build() means changing these indices too.
QWidget* PerformanceView::makeCards() {
    QList<QWidget*> cards;
    for (qsizetype i = 0; i < m_data->cards.size(); ++i) {
        const PerformanceCard& card = m_data->cards[i];
        QWidget* trailing = nullptr;
        QWidget* accessory = nullptr;
        if (i == 0 && m_data->comparison) {
            trailing = new QWidget;
            auto* row = new QHBoxLayout(trailing);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            const double change = m_data->comparison->change;
            row->addWidget(new TrendLabel(change));
            row->addWidget(new KitLabel(m_data->comparison->text, TextStyle::caption,
                                        hueColor(change >= 0 ? Hue::success : Hue::warning)));
        }
        if (i < 2) {
            const QList<double>& values = i == 0 ? m_data->impressionSpark : m_data->rateSpark;
            accessory = new QWidget;
            auto* row = new QHBoxLayout(accessory);
            row->setContentsMargins(0, 0, 0, 0);
            row->addStretch(1);
            row->addWidget(new Sparkline(values, 72, 28, hueSolid(Hue::accent)));
        }
        cards.append(new MetricCard({card.label, MetricValue::plain(card.value), card.note,
                                     std::nullopt, std::nullopt, MetricCard::Style::card},
                                    trailing, accessory));
    }
    return new MetricCardRow(cards);
}

QWidget* PerformanceView::makeReportPage(const PerformanceReport& report) {
    auto* page = new Page(1160);
    const QString appId = m_app->appId();
    const auto state = m_session.performanceState().value(appId);
    // A failure without text is not passed on, so the subtitle shows the data's dates rather than
    // an empty message.
    const std::optional<QString> failure =
        state.kind == ASCSession::PerformanceState::Kind::failed && !state.text.isEmpty()
            ? std::optional<QString>(state.text)
            : std::nullopt;
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(14);
    headerColumn->addWidget(new PageHeader(
        QStringLiteral("Search performance"),
        PerformancePageData::subtitle(state.kind == ASCSession::PerformanceState::Kind::syncing,
                                      failure, report),
        PerformancePageData::info(report), makeHeaderAccessory()));
    if (m_data->lede) {
        headerColumn->addWidget(new Lede(*m_data->lede));
    }
    page->addBlock(header);
    if (!m_data->focused) {
        page->addBlock(makeNoRowCard());
    } else {
        page->addBlock(makeCards());
        if (m_data->showsCharts) {
            page->addBlock(new SearchChartsCard(m_data->days, m_data->nameInSentence, m_data->weekly));
        }
        if (m_data->diagnosis) {
            // The handler keeps its own copy of the code, because a later refresh resets m_data.
            // DiagnosisCard's signal has no argument, so the storefront is added here.
            const QString code = m_data->storefrontCode;
            auto* diagnosis = new DiagnosisCard(*m_data->diagnosis, *m_data->focused, report.total);
            connect(diagnosis, &DiagnosisCard::planRequested, this, [this, code] { emit planRequested(code); });
            page->addBlock(diagnosis);
        }
    }
    // m_tableState belongs to this view, not to the table, as a rebuilt page makes a new table.
    // The storefront code is passed in both scopes.
    auto* storefronts = new StorefrontTableCard(report, m_data->storefrontCode, m_tableState);
    connect(storefronts, &StorefrontTableCard::planRequested, this, &PerformanceView::planRequested);
    page->addBlock(storefronts);
    return page;
}

} // namespace vantora
