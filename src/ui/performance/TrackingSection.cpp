#include "ui/performance/TrackingSection.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/MotionPreference.h"
#include "platform/WorkerPool.h"
#include "publish/ChangeHistory.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "reports/ASCSession.h"
#include "tracking/RankTracker.h"
#include "ui/kit/AfterFirstPaint.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/performance/ChangeResultsSheet.h"
#include "ui/domain/NextTurn.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/ShownWhole.h"

namespace vantora {

namespace {

// Shown now rather than at the next turn of the event loop, so a look right after a change sees
// it, as the page's other parts are.
void trackingShowNow(QWidget* widget) {
    if (widget->parentWidget() != nullptr && widget->parentWidget()->isVisible()) {
        widget->show();
    }
}

} // namespace

TrackingSection::TrackingSection(AnalysisSession& analysis, ASCSession& asc, PublishCenter& publishing,
                                 std::shared_ptr<TrackedApp> app, std::shared_ptr<AnalysisRun> run,
                                 ListingState live, ListingState planned, Part part,
                                 const MotionPreference* motion, QWidget* parent)
    : QWidget(parent)
    , m_analysis(analysis)
    , m_asc(asc)
    , m_publishing(publishing)
    , m_app(std::move(app))
    , m_run(std::move(run))
    , m_live(std::move(live))
    , m_planned(std::move(planned))
    , m_liveWords(std::make_shared<const ListingWords>(m_live))
    , m_plannedWords(std::make_shared<const ListingWords>(m_planned))
    , m_part(part)
    , m_motion(motion)
    , m_layout(new QVBoxLayout(this)) {
    m_refresher = new NextTurn(this, &TrackingSection::refresh);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    // The cards are the section's content; it waits for them until they are first counted.
    ShownWhole::setWaiting(*this, m_part != Part::update);
    for (Observable* source : std::initializer_list<Observable*>{
             &m_analysis, &m_analysis.ranks(), &m_analysis.appInfo(), &m_asc, &m_publishing.log(),
             m_app.get()}) {
        connect(source, &Observable::changed, m_refresher, &NextTurn::request);
    }
    const QString appId = m_app->appId();
    m_analysis.ranks().load(appId);
    fireAndForget(m_asc.readPerformanceFile(appId));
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
    if (live != m_live) {
        m_live = live;
        m_liveWords = std::make_shared<const ListingWords>(m_live);
    }
    if (planned != m_planned) {
        m_planned = planned;
        m_plannedWords = std::make_shared<const ListingWords>(m_planned);
    }
    m_refresher->request();
}

QList<MetricCard*> TrackingSection::cards() const {
    return m_cards;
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

void TrackingSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // What the page handed over while it was made is drawn before the page is first painted,
    // rather than at the next turn, when it would push the parts below it down.
    if (!m_shownOnce) {
        m_shownOnce = true;
        refresh();
    }
    // The headline asks once its cards stand, the update line as soon as it is shown.
    if (m_part == Part::update || m_cardRow != nullptr) {
        askAppInfoSoon();
    }
}

void TrackingSection::askAppInfoSoon() {
    if (m_infoAsked || !isVisible()) {
        return;
    }
    m_infoAsked = true;
    // The store's answer comes from the network, never in time for the page's first picture:
    // asking (which loads the network library and opens a connection on this thread) waits
    // until the window has drawn its screen whole, so that it takes nothing from that picture.
    auto* screenDrawn = new AfterFirstPaint(window(), AfterFirstPaint::Until::screenWhole);
    connect(screenDrawn, &AfterFirstPaint::firstPaintPassed, this,
            [this] { m_analysis.appInfo().request({m_app->appId()}, storefront()); });
}

void TrackingSection::refresh() {
    if (m_part != Part::headline) {
        refreshUpdateLine();
    }
    if (m_part != Part::update) {
        refreshCards();
    }
}

void TrackingSection::refreshUpdateLine() {
    std::optional<ListingChange> change = latestChange();
    QString today = Clock::current().today();
    auto shown = std::make_pair(std::move(change), std::move(today));
    if (m_updateShown == shown) {
        return;
    }
    m_updateShown = shown;
    const auto& [latest, day] = *m_updateShown;
    QWidget* update = nullptr;
    if (latest) {
        update = new QWidget;
        auto* line = new QHBoxLayout(update);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addStretch(1);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* first = new KitLabel(TrackingSummary::updateLine(*latest), TextStyle::caption,
                                   Palette::textPrimary());
        first->setAlignment(Qt::AlignRight);
        texts->addWidget(first);
        if (const auto second = TrackingSummary::resultsLine(*latest, day)) {
            auto* waiting = new KitLabel(*second, TextStyle::footnote, Palette::textSecondary());
            waiting->setAlignment(Qt::AlignRight);
            texts->addWidget(waiting);
        }
        line->addLayout(texts);
        line->addWidget(new InfoButton(TrackingSummary::whyInfo(),
                                       QStringLiteral("Why %1 days").arg(TrackingSummary::resultsDelay)));
        auto* results = new PillButton(QStringLiteral("View Results"), PillButton::Kind::secondary);
        results->setObjectName(QStringLiteral("resultsButton"));
        results->setEnabled(TrackingSummary::ready(day, latest->day));
        results->setToolTip(PlainText::toolTip(TrackingSummary::buttonHelp(*latest, day)));
        connect(results, &QAbstractButton::clicked, this, [this] { openResults(); });
        line->addWidget(results);
    }
    if (m_update != nullptr) {
        m_update->hide();
        m_update->deleteLater();
        m_update = nullptr;
    }
    if (update != nullptr) {
        m_update = update;
        // The line stands above the cards.
        m_layout->insertWidget(0, m_update);
        trackingShowNow(m_update);
    }
}

void TrackingSection::refreshCards() {
    CardInputs inputs{FollowedSearchParts::of(*m_app, *m_run),
                      m_analysis.ranks().points().value(m_app->appId()),
                      storefront(),
                      m_liveWords,
                      m_plannedWords,
                      m_app->ascConnected()};
    // A change elsewhere (another app's ranks, say) leaves these as they were: nothing to count.
    if (m_counted == inputs) {
        return;
    }
    if (m_counting) {
        m_countAgain = true;
        return;
    }
    m_counted = inputs;
    // The texts of both kinds bound the searches from above without listing them.
    if (inputs.searches.resultTexts.size() + inputs.searches.ranked.size() < countNowBelow) {
        showCards(countFigures(inputs));
        return;
    }
    m_counting = true;
    showWaitingCards(inputs.ascConnected);
    fireAndForget(countCards(QPointer<TrackingSection>(this), std::move(inputs)));
}

TrackingSection::CardFigures TrackingSection::countFigures(const CardInputs& inputs) {
    CardFigures figures;
    figures.lines = TrackingSummary::lines(inputs.searches.searches(), inputs.points,
                                           inputs.storefront, *inputs.live, *inputs.planned);
    figures.cards = TrackingSummary::cards(figures.lines, inputs.ascConnected);
    return figures;
}

QCoro::Task<void> TrackingSection::countCards(QPointer<TrackingSection> section,
                                              CardInputs inputs) {
    // The worker gets its own copy of the plain inputs; the listings' forms are shared read-only.
    const std::function<CardFigures()> work = [inputs] { return countFigures(inputs); };
    QFuture<CardFigures> counting = QtConcurrent::run(workerPool(), work);
    const CardFigures figures = co_await counting;
    if (section.isNull()) {
        co_return;
    }
    section->m_counting = false;
    section->showCards(figures);
    if (section->m_countAgain) {
        section->m_countAgain = false;
        section->refreshCards();
    }
}

void TrackingSection::showWaitingCards(bool ascConnected) {
    if (m_cardRow != nullptr || m_waitingRow != nullptr) {
        return;
    }
    // The cards of no searches have every card's words and lines; standing in for the counted
    // ones they take the room those will, so nothing below moves when the counts arrive.
    QList<QWidget*> row;
    for (const MetricCard::Content& content : TrackingSummary::cards({}, ascConnected)) {
        auto* card = new MetricCard(content);
        card->showWaiting(m_motion);
        row.append(card);
    }
    m_waitingRow = new MetricCardRow(row);
    m_layout->addWidget(m_waitingRow);
    trackingShowNow(m_waitingRow);
}

void TrackingSection::showCards(const CardFigures& figures) {
    m_lines = figures.lines;
    ShownWhole::setWaiting(*this, false);
    askAppInfoSoon();
    if (m_cardRow == nullptr) {
        QList<QWidget*> row;
        for (const MetricCard::Content& content : figures.cards) {
            auto* card = new MetricCard(content);
            m_cards.append(card);
            row.append(card);
        }
        m_cardRow = new MetricCardRow(row);
        if (m_waitingRow != nullptr) {
            delete m_layout->replaceWidget(m_waitingRow, m_cardRow);
            m_waitingRow->hide();
            m_waitingRow->deleteLater();
            m_waitingRow = nullptr;
        } else {
            m_layout->addWidget(m_cardRow);
        }
        trackingShowNow(m_cardRow);
        return;
    }
    // A card whose figure or words changed takes them in place, its digits rolling; one whose
    // make changed (a first rank check gives a figure where there was a dash) is made again.
    const bool reduced = m_motion != nullptr && m_motion->reduced();
    for (qsizetype index = 0; index < m_cards.size() && index < figures.cards.size(); ++index) {
        if (m_cards[index]->content() == figures.cards[index] ||
            m_cards[index]->setContent(figures.cards[index], reduced)) {
            continue;
        }
        auto* card = new MetricCard(figures.cards[index]);
        delete m_cardRow->layout()->replaceWidget(m_cards[index], card);
        m_cards[index]->hide();
        m_cards[index]->deleteLater();
        m_cards[index] = card;
        trackingShowNow(card);
    }
}

} // namespace vantora
