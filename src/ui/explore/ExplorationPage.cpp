/*
 * Shows one saved exploration as header, chart, rank bar and table, and runs the background fill
 * of its figures. The stores, the window and the exploration report changes to scheduleRefresh,
 * which folds them into one queued refresh; refresh then derives the lines anew from the results
 * and the stores and hands them to the parts. The two sessions report to restartFill instead,
 * which starts a new fill only when fillIdentity has changed. The selection and the choice of
 * compared app live in the window, while filter, sort and tier live in the page.
 */
#include "ui/explore/ExplorationPage.h"

#include <algorithm>

#include <QTimer>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "explore/ExploreSession.h"
#include "model/Exploration.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "platform/Async.h"
#include "scoring/PopularityStore.h"
#include "ui/explore/ExploreChartCard.h"
#include "ui/explore/ExploreHeader.h"
#include "ui/explore/ExploreTable.h"
#include "ui/domain/KeywordErrorAlert.h"
#include "ui/explore/ExploreTexts.h"
#include "ui/explore/RankBar.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/NoResultsTitle.h"
#include "ui/kit/ShownWhole.h"

namespace vantora {

namespace {

// Of the exploration's own searches, how many have the figure and how many there are, while the
// store fills the storefront and some of them still lack it. The store's own count is of the fill
// under way, which may be another screen's queue of thousands of searches of that storefront.
template<typename Store>
std::optional<std::pair<int, int>> explorationPageProgress(const Store& store,
                                                           const QString& storefront,
                                                           const QList<ExploreLine>& lines,
                                                           bool (*known)(const ExploreLine&)) {
    // The lookup uses the lower-case storefront, so the code may arrive in either case.
    if (!store.filling().contains(storefront.toLower())) {
        return std::nullopt;
    }
    const int done = int(std::count_if(lines.cbegin(), lines.cend(), known));
    // A complete or empty list reports no progress: 12 of 12 known gives nothing, and so does 0 of
    // 0, while 5 of 12 gives (5, 12).
    if (done == lines.size()) {
        return std::nullopt;
    }
    return std::pair<int, int>(done, int(lines.size()));
}

bool explorationPageHasPopularity(const ExploreLine& line) {
    return line.evidence.has_value();
}

bool explorationPageHasDifficulty(const ExploreLine& line) {
    return line.difficulty.has_value();
}

// Wraps the widget in a holder that carries the margins, since the page's own column has none. The
// layout makes the holder the widget's parent, so the holder owns it.
QWidget* explorationPagePadded(QWidget* inner, int side, int top, int bottom) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(side, top, side, bottom);
    layout->addWidget(inner);
    return holder;
}

} // namespace

// m_sort and m_table are built from the members m_results and m_exploration, not from the
// parameters, which have been moved from by then. This depends on the header declaring those two
// members first, because members are initialised in declaration order.
ExplorationPage::ExplorationPage(ScreenContext context, std::shared_ptr<Exploration> exploration,
                                 ExploreResults results, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_exploration(std::move(exploration))
    , m_results(std::move(results))
    , m_sort(ExploreLine::defaultSort(m_results.rankedFor.has_value()))
    , m_header(new ContentSlot)
    , m_chart(new ExploreChartCard)
    , m_rankBar(new ContentSlot)
    , m_table(new ExploreTable(context, m_exploration)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(explorationPagePadded(m_chart, 20, 16, 12));
    column->addWidget(explorationPagePadded(m_rankBar, 20, 0, 10));
    // The table alone has a stretch factor, so it takes the height the other parts leave over.
    column->addWidget(m_table, 1);
    connect(m_table, &ExploreTable::sortChanged, this, &ExplorationPage::sortChanged);
    connect(m_chart, &ExploreChartCard::picked, this, &ExplorationPage::pick);
    // The follow offer acts on the target stored by the last refresh. Without a compared app that
    // target is null and the request is dropped.
    connect(m_table, &ExploreTable::followRequested, this, [this](const QSet<QString>& searches) {
        if (m_followTarget) {
            followInRankings(searches, m_followTarget);
        }
    });

    AnalysisSession& analysis = context.services.analysis();
    // Searches that could not be added to an app's Rankings are told over the page.
    new KeywordErrorAlert(analysis, this);
    for (Observable* source : std::initializer_list<Observable*>{
             &analysis.popularity(), &analysis.searchTops(), &analysis.appInfo(), &context.window,
             m_exploration.get()}) {
        connect(source, &Observable::changed, this, &ExplorationPage::scheduleRefresh);
    }
    // The sessions lead to restartFill, not to a refresh, because their running flags are part of
    // the fill's identity. Changes that leave both flags alone end there without effect.
    connect(&analysis, &AnalysisSession::changed, this, &ExplorationPage::restartFill);
    connect(&context.services.explore(), &ExploreSession::changed, this, &ExplorationPage::restartFill);
    refresh();
    restartFill();

    // The first line is chosen once, from the lines as the page first shows them.
    if (context.window.exploreSelection().isEmpty()) {
        // These lines already have the default sort and tier applied, so the first is the one on
        // top of the list rather than the first of the results. With no lines the selection stays
        // empty.
        const QList<ExploreLine> shown = shownLines();
        if (!shown.isEmpty()) {
            context.window.setExploreSelection({shown.first().search.text});
        }
    }
}

// Child widgets are deleted by QWidget's destructor, after this class's members are gone. A signal
// arriving then would run a slot on a page that is half destroyed, so each watched source is
// disconnected here first.
ExplorationPage::~ExplorationPage() {
    // Work the page's parts cancel while they go may still report to the stores it watches.
    AnalysisSession& analysis = m_context.services.analysis();
    for (QObject* source : std::initializer_list<QObject*>{
             &analysis, &analysis.popularity(), &analysis.searchTops(), &analysis.appInfo(),
             &m_context.window, &m_context.services.explore(), m_exploration.get()}) {
        source->disconnect(this);
    }
    if (m_fillToken) {
        m_fillToken->cancel();
    }
}

// The text has the form id|exploring|analysing, for example "…|false|true" while only the analysis
// runs. When that run ends it turns into "…|false|false", which makes restartFill start again.
QString ExplorationPage::fillIdentity() const {
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return m_exploration->id().toString(QUuid::WithoutBraces) + QLatin1Char('|') +
           flag(m_context.services.explore().isRunning()) + QLatin1Char('|') +
           flag(m_context.services.analysis().isRunning());
}

// Keeps at most one current fill. The stored identity starts out empty and a built one contains
// separators, so the first call always goes through.
void ExplorationPage::restartFill() {
    const QString identity = fillIdentity();
    if (identity == m_fillIdentity) {
        return;
    }
    m_fillIdentity = identity;
    // The earlier fill is cancelled before its token is replaced; afterwards the page would hold
    // no handle to stop it with.
    if (m_fillToken) {
        m_fillToken->cancel();
    }
    CancellationToken token;
    m_fillToken = token;
    ++m_fillsStarted;
    QStringList texts;
    for (const ExploreResults::Search& search : m_results.searches) {
        texts << search.text;
    }
    // The coroutine gets its inputs by value and the page only as a QPointer, because it can still
    // be suspended when the page is deleted. The judge flag is true only for an exploration
    // without rankedFor.
    fireAndForget(fill(QPointer<ExplorationPage>(this), m_context, m_exploration->storefront(),
                       texts, !m_results.rankedFor.has_value(), token));
}

QCoro::Task<void> ExplorationPage::fill(QPointer<ExplorationPage> page, ScreenContext context,
                                        QString storefront, QStringList texts, bool judge,
                                        CancellationToken token) {
    // Both stores outlive every page; the token ends their work when the page goes.
    AnalysisSession& analysis = context.services.analysis();
    // The figures kept on this computer are the page's content; those asked of the network
    // arrive later, as the fills below bring them.
    co_await analysis.popularity().loadCached(storefront, texts);
    co_await analysis.searchTops().restore(storefront, texts);
    // The page may have been deleted, or this fill replaced by a newer one, during either wait
    // above. The page must not be dereferenced before this check.
    if (page.isNull() || token.isCancelled()) {
        co_return;
    }
    // Set by the first fill that gets past the check and kept from then on, so a later fill does
    // not put the page back to waiting. If the first fill is cancelled early, the next one does
    // this.
    if (!page->m_keptFiguresRead) {
        page->m_keptFiguresRead = true;
        page->scheduleRefresh();
    }
    // Filled as the other screens fill theirs, so a service found unreachable ends its half and
    // leaves its figures not looked up rather than loading.
    auto filling = analysis.fillFigures(QString(), storefront, texts, judge, token);
    // The page is not touched after this wait, so it may go away meanwhile. New figures reach it
    // through the stores' changed signals.
    co_await std::move(filling);
}

void ExplorationPage::scheduleRefresh() {
    if (m_refreshQueued) {
        return;
    }
    // Further calls return early until the timer fires, so ten changes in one handler still give
    // one refresh. The page is the timer's context object, so a pending refresh is dropped when
    // the page is deleted.
    m_refreshQueued = true;
    // Many store changes arrive together; the page is rebuilt once for them, after the handler
    // that caused them has returned.
    QTimer::singleShot(0, this, [this] {
        // Cleared before refreshing, so that a change reported during the refresh queues another
        // one instead of being lost.
        m_refreshQueued = false;
        refresh();
    });
}

std::optional<QString> ExplorationPage::comparedAppId(const ExploreResults& results,
                                                      const WindowModel& window) {
    // Only a ranking exploration compares an app; for others there is no id, and the callers treat
    // that as nothing to compare.
    if (!results.rankedFor) {
        return std::nullopt;
    }
    const std::shared_ptr<TrackedApp> selected = window.selectedApp();
    return results.rankedFor->pickOwnApp(window.exploreCompareWith(),
                                         selected ? std::optional(selected->appId()) : std::nullopt);
}

std::optional<QString> ExplorationPage::comparedAppId() const {
    return comparedAppId(m_results, m_context.window);
}

// Looks the compared id up among the tracked apps. The result is null when nothing is compared and
// also when the id belongs to an app that is no longer tracked, so an id does not imply an app.
std::shared_ptr<TrackedApp> ExplorationPage::comparedApp() const {
    const std::optional<QString> id = comparedAppId();
    if (!id) {
        return nullptr;
    }
    for (const std::shared_ptr<TrackedApp>& app : m_context.services.trackedApps()) {
        if (app->appId() == *id) {
            return app;
        }
    }
    return nullptr;
}

// Prefers the tracked app's name for this storefront and falls back to the name kept in the
// results, so an app that is not tracked still has a name to show.
std::optional<QString> ExplorationPage::comparedName() const {
    if (const std::shared_ptr<TrackedApp> app = comparedApp()) {
        return app->displayName(m_exploration->storefront());
    }
    const std::optional<QString> id = comparedAppId();
    // An id exists only when rankedFor does, so rankedFor needs no check of its own here.
    if (id && m_results.rankedFor->ownApps.contains(*id)) {
        return m_results.rankedFor->ownApps.value(*id);
    }
    return std::nullopt;
}

QList<ExploreLine> ExplorationPage::allLines() const {
    AnalysisSession& analysis = m_context.services.analysis();
    return ExploreLine::build(m_results, m_exploration->kept(), m_exploration->storefront(),
                              comparedAppId(), analysis.searchTops(), analysis.popularity());
}

// Narrows by tier, then by filter, then sorts. The refresh repeats these steps because it needs
// the tier's lines on their own too; a change to one must be made in the other, or this list
// differs from the table.
QList<ExploreLine> ExplorationPage::shownLines() const {
    const QList<ExploreLine> tier = ExploreLine::inTier(allLines(), m_results.rankedFor.has_value(), m_tier);
    return ExploreLine::sorted(ExploreLine::filtered(tier, m_filter), m_sort);
}

std::optional<QString> ExplorationPage::scoringStatus() const {
    return scoringProgress(allLines()).status();
}

std::optional<QString> ExplorationPage::Progress::status() const {
    return ExploreTexts::scoringStatus(popularity, difficulty);
}

// The figures come from different stores: popularity counts lines with evidence, difficulty counts
// lines with a difficulty and follows the store of top results. Either half can be absent while
// the other still runs.
ExplorationPage::Progress ExplorationPage::scoringProgress(const QList<ExploreLine>& all) const {
    AnalysisSession& analysis = m_context.services.analysis();
    const QString& storefront = m_exploration->storefront();
    return {explorationPageProgress(analysis.popularity(), storefront, all,
                                    explorationPageHasPopularity),
            explorationPageProgress(analysis.searchTops(), storefront, all,
                                    explorationPageHasDifficulty)};
}

void ExplorationPage::setFilter(const QString& filter) {
    if (filter != m_filter) {
        m_filter = filter;
        refresh();
    }
}

void ExplorationPage::setSort(const QList<ExploreLine::Sort>& sort) {
    if (sort != m_sort) {
        m_sort = sort;
        refresh();
    }
}

void ExplorationPage::setTier(int tier) {
    if (tier != m_tier) {
        m_tier = tier;
        // Deferred, unlike the filter and sort setters, because the call comes from a signal of
        // the rank bar. An immediate refresh would put a new bar in the slot while the old one is
        // still emitting.
        scheduleRefresh();
    }
}

// Replaces the whole selection with this one search and opens the inspector if it is hidden.
void ExplorationPage::pick(const QString& search) {
    m_context.window.setExploreSelection({search});
    if (!m_context.window.showInspector()) {
        m_context.window.setShowInspector(true);
    }
}

// A set has no dependable order, so the results are walked to put the searches in theirs. Texts
// that are not among the results are left out.
void ExplorationPage::followInRankings(const QSet<QString>& texts, std::shared_ptr<TrackedApp> app) {
    QStringList ordered;
    for (const ExploreResults::Search& search : m_results.searches) {
        if (texts.contains(search.text)) {
            ordered << search.text;
        }
    }
    const QStringList added =
        m_context.services.analysis().addToRankings(ordered, app, m_exploration->storefront());
    // Keeps the number of searches in the returned list, not the number asked for, together with
    // the app's id. The next refresh turns it into the rank bar's note.
    m_addedTo = QPair<QString, int>(app->appId(), int(added.size()));
    scheduleRefresh();
}

void ExplorationPage::openRankings(std::shared_ptr<TrackedApp> app) {
    // The app is moved to the exploration's storefront before the window opens it, as that is the
    // storefront the searches were added for.
    app->setStorefront(m_exploration->storefront());
    m_context.window.open(app);
    if (m_context.window.section() != RunTab::Rankings) {
        m_context.window.setSection(RunTab::Rankings);
    }
}

// Gives each part its own cut of the lines: the header and rank bar get all of them, the chart
// those of the tier, and the table those left after the filter, sorted. Typing a filter therefore
// changes the table but not the dots.
void ExplorationPage::refresh() {
    ShownWhole::setWaiting(*this, !m_keptFiguresRead);
    const QList<ExploreLine> all = allLines();
    const bool ranked = m_results.rankedFor.has_value();
    const QList<ExploreLine> tier = ExploreLine::inTier(all, ranked, m_tier);
    const QList<ExploreLine> shown = ExploreLine::sorted(ExploreLine::filtered(tier, m_filter), m_sort);
    const QString storefront = m_exploration->storefront();
    AnalysisSession& analysis = m_context.services.analysis();

    m_header->setContent(new ExploreHeader(*m_exploration, m_results, all));
    const Progress progress = scoringProgress(all);
    m_chart->setState(tier, m_context.window.exploreSelection(), progress.status());

    const std::shared_ptr<TrackedApp> compared = comparedApp();
    if (ranked) {
        RankBar::State bar;
        bar.lines = all;
        bar.rankedName = m_results.rankedFor->name;
        bar.tier = m_tier;
        // The note appears only while the app that received the searches is the compared one. It
        // goes when another app is compared and returns with the first, since the stored pair is
        // not cleared.
        if (compared && m_addedTo && m_addedTo->first == compared->appId()) {
            bar.addedText = QString::number(m_addedTo->second) + QStringLiteral(" added · Open ") +
                            brandPart(compared->displayName(compared->storefront())) +
                            QStringLiteral("'s Rankings");
        }
        QList<RankBar::Candidate> candidates;
        for (auto own = m_results.rankedFor->ownApps.cbegin(); own != m_results.rankedFor->ownApps.cend(); ++own) {
            // The app the exploration is ranked for cannot be compared with itself, so it is no
            // candidate.
            if (own.key() != m_results.rankedFor->appId) {
                QString name = own.value();
                for (const std::shared_ptr<TrackedApp>& app : m_context.services.trackedApps()) {
                    if (app->appId() == own.key()) {
                        name = app->displayName(storefront);
                    }
                }
                candidates << RankBar::Candidate{own.key(), name};
            }
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const RankBar::Candidate& a, const RankBar::Candidate& b) {
                             // Equal names are ordered by id, so two apps of the same name have a
                             // defined order.
                             return a.name != b.name ? a.name < b.name : a.id < b.id;
                         });
        bar.candidates = candidates;
        bar.comparedId = comparedAppId();
        auto* rankBar = new RankBar(bar);
        connect(rankBar, &RankBar::tierPicked, this, &ExplorationPage::setTier);
        // The compared app is captured by value, so the link opens the app this bar was built for
        // even if the choice changes before the next refresh.
        connect(rankBar, &RankBar::rankingsRequested, this, [this, compared] {
            if (compared) {
                openRankings(compared);
            }
        });
        connect(rankBar, &RankBar::compareChosen, this,
                [window = &m_context.window](const QString& id) { window->setExploreCompareWith(id); });
        m_rankBar->setContent(rankBar);
    }

    ExploreTable::State state;
    state.table = ExploreTableModel::State{shown, m_results.rankedFor, comparedName(),
                                           progress.popularity, progress.difficulty};
    for (const ExploreLine& line : all) {
        if (line.kept) {
            state.keptSearches << line.search.text;
        }
    }
    // The target and the title come from the same app in the same refresh, so a click adds to the
    // app that the offer names.
    m_followTarget = compared;
    if (compared) {
        state.followTitle =
            QStringLiteral("Add to ") + brandPart(compared->displayName(storefront)) + QStringLiteral("'s Rankings");
    }
    state.sort = m_sort;
    // A filter explains an empty table before the tier does. Without a filter, an exploration that
    // ranks no app keeps the default empty state.
    if (!m_filter.isEmpty()) {
        state.empty = ExploreTable::State::Empty{noResultsTitle(m_filter),
                                                 QStringLiteral("Check the spelling or try a new search."),
                                                 QStringLiteral("magnifyingglass")};
    } else if (ranked) {
        state.empty = ExploreTable::State::Empty{QStringLiteral("No Searches"),
                                                 QStringLiteral("None of its searches pass these filters."),
                                                 QStringLiteral("line.3.horizontal.decrease.circle")};
    }
    m_table->setState(state);

    // Collected from all lines, so filtering, sorting or changing tier leaves the list as it was.
    // A search with three entries gives three ids, one with fifty gives five.
    QStringList topIds;
    for (const ExploreLine& line : all) {
        if (line.top) {
            for (qsizetype index = 0; index < std::min<qsizetype>(5, line.top->entries.size()); ++index) {
                topIds << line.top->entries[index].id;
            }
        }
    }
    // The app info store is itself watched for changes, so asking on each refresh could lead from
    // request to change to refresh and round again. Only a different list is requested.
    if (topIds != m_topAppIds) {
        m_topAppIds = topIds;
        analysis.appInfo().request(topIds, storefront);
    }
}

} // namespace vantora
