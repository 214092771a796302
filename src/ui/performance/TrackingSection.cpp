#include "ui/performance/TrackingSection.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "publish/ChangeHistory.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "reports/ASCSession.h"
#include "tracking/RankTracker.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/performance/ChangeResultsSheet.h"
#include "ui/kit/NextTurn.h"
#include "ui/kit/ContentSwap.h"

namespace vantora {

TrackingSection::TrackingSection(AnalysisSession& analysis, ASCSession& asc, PublishCenter& publishing,
                                 std::shared_ptr<TrackedApp> app, std::shared_ptr<AnalysisRun> run,
                                 ListingState live, ListingState planned, Part part, QWidget* parent)
    : QWidget(parent)
    , m_analysis(analysis)
    , m_asc(asc)
    , m_publishing(publishing)
    , m_app(std::move(app))
    , m_run(std::move(run))
    , m_live(std::move(live))
    , m_planned(std::move(planned))
    , m_part(part)
    , m_layout(new QVBoxLayout(this)) {
    m_refresher = new NextTurn([this] { refresh(); }, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (Observable* source : std::initializer_list<Observable*>{
             &m_analysis, &m_analysis.ranks(), &m_analysis.appInfo(), &m_asc, &m_publishing.log(),
             m_app.get()}) {
        connect(source, &Observable::changed, m_refresher, &NextTurn::request);
    }
    const QString appId = m_app->appId();
    m_analysis.ranks().load(appId);
    fireAndForget(m_asc.readPerformanceFile(appId));
    m_analysis.appInfo().request({appId}, storefront());
    // The cards weigh every followed search against both listings, and the page hands over its
    // listings right after it is made: they are drawn once, at the next turn, with those.
    m_refresher->request();
}

QString TrackingSection::storefront() const {
    return m_run->storefront().toLower();
}

void TrackingSection::setListings(const ListingState& live, const ListingState& planned) {
    // The Plan page hands these over on every refresh; only a change redraws the cards.
    if (live == m_live && planned == m_planned) {
        return;
    }
    m_live = live;
    m_planned = planned;
    m_refresher->request();
}

QList<TrackingLine> TrackingSection::lines() const {
    QList<TrackingLine> lines;
    for (const QString& search : m_analysis.followedSearches(*m_app, *m_run)) {
        TrackingLine line;
        line.search = search;
        line.history = m_analysis.ranks().history(m_app->appId(), storefront(), search);
        if (!line.history.isEmpty()) {
            line.latest = line.history.last();
        }
        line.now = m_live.coverage(search);
        line.plan = m_planned.coverage(search);
        lines.append(line);
    }
    return TrackingSummary::sorted(lines);
}

std::optional<ListingChange> TrackingSection::latestChange() const {
    return ChangeHistory::latestListingChange(*m_app, storefront(), m_analysis.appInfo(),
                                              m_publishing.log());
}

ChangeResultsSheet* TrackingSection::openResults() {
    const std::optional<ListingChange> change = latestChange();
    if (!change) {
        return nullptr;
    }
    const ChangeImpact impact = ChangeImpact::measure(
        *change, storefront(), m_asc.performance().value(m_app->appId()),
        m_analysis.ranks().points().value(m_app->appId()), m_analysis.followedSearches(*m_app, *m_run));
    auto* sheet = new ChangeResultsSheet(impact, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

void TrackingSection::refresh() {
    m_results = nullptr;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (m_part != Part::headline) {
        if (const std::optional<ListingChange> change = latestChange()) {
            const QString today = Clock::current().today();
            auto* line = new QHBoxLayout;
            line->setSpacing(10);
            line->addStretch(1);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* first = new KitLabel(TrackingSummary::updateLine(*change), TextStyle::caption,
                                       Palette::textPrimary());
            first->setAlignment(Qt::AlignRight);
            texts->addWidget(first);
            if (const auto second = TrackingSummary::resultsLine(*change, today)) {
                auto* waiting = new KitLabel(*second, TextStyle::footnote, Palette::textSecondary());
                waiting->setAlignment(Qt::AlignRight);
                texts->addWidget(waiting);
            }
            line->addLayout(texts);
            line->addWidget(new InfoButton(TrackingSummary::whyInfo(),
                                           QStringLiteral("Why %1 days").arg(TrackingSummary::resultsDelay)));
            m_results = new PillButton(QStringLiteral("View Results"), PillButton::Kind::secondary);
            m_results->setEnabled(TrackingSummary::ready(today, change->day));
            m_results->setToolTip(TrackingSummary::buttonHelp(*change, today).toHtmlEscaped());
            connect(m_results, &QAbstractButton::clicked, this, [this] { openResults(); });
            line->addWidget(m_results);
            column->addLayout(line);
        }
    }
    if (m_part != Part::update) {
        QList<QWidget*> cards;
        for (const MetricCard::Content& content : TrackingSummary::cards(lines(), m_app->ascConnected())) {
            cards.append(new MetricCard(content));
        }
        column->addWidget(new MetricCardRow(cards));
    }
    swapContent(*m_layout, m_content, content);
}

} // namespace vantora
