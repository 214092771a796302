#include "ui/rankings/RankingsView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/WindowModel.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/MotionPreference.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/AnywhereWrapLabel.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/FillingColumn.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TableTuner.h"
#include "ui/kit/NoResultsTitle.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/CenteredState.h"
#include "ui/kit/HoverlessTableView.h"
#include "ui/kit/ScrollBarBacking.h"
#include "ui/kit/ScrollWarmup.h"
#include "ui/domain/RankTrend.h"
#include "ui/rankings/RankingsTableDelegate.h"
#include "ui/rankings/RankingsTableModel.h"
#include "ui/rankings/RankingsOrder.h"
#include "ui/rankings/WeekChangeMotion.h"
#include "ui/rankings/SearchGlanceView.h"
#include "ui/domain/NextTurn.h"

namespace vantora {

namespace {

// The header bar's inset fill with a hairline along its foot.
class RankingsHeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::well().resolve(palette()));
        painter.fillRect(QRectF(0, height() - 1, width(), 1), Palette::separator().resolve(palette()));
    }
};

} // namespace

RankingsView::RankingsView(AnalysisSession& session, WindowModel& window,
                           std::shared_ptr<TrackedApp> app, ArtworkSource* artwork,
                           const MotionPreference* motion, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_window(window)
    , m_app(std::move(app))
    , m_artwork(artwork)
    , m_motion(motion)
    , m_model(new RankingsTableModel(this)) {
    m_refresher = new NextTurn(this, &RankingsView::refresh);
    setAccessibleName(QStringLiteral("Rankings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new RankingsHeaderBar;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 8, 16, 9);
    headerRow->setSpacing(10);
    m_count = new KitLabel(QString(), TextStyle::caption, Palette::textSecondary());
    m_count->setObjectName(QStringLiteral("countLine"));
    headerRow->addWidget(m_count);
    headerRow->addWidget(new InfoButton(RankingsTexts::info(), QStringLiteral("Rankings")));
    headerRow->addStretch(1);
    headerRow->addSpacing(12);
    m_progress = new QProgressBar;
    m_progress->setFixedWidth(80);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    headerRow->addWidget(m_progress);
    // A failure names outside words of any length: the line wraps rather than widen the page or
    // lose its end. It takes the room before the check button (the stretch only while it is
    // hidden), its words against the button.
    m_status = new AnywhereWrapLabel(QString(), TextStyle::caption, Palette::textSecondary());
    m_status->setObjectName(QStringLiteral("checkStatus"));
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headerRow->addWidget(m_status, 100);
    m_failure = new SymbolGlyph(QStringLiteral("exclamationmark.triangle.fill"), 14, hueSolid(Hue::warning));
    headerRow->addWidget(m_failure);
    m_check = new PillButton(QStringLiteral("Check Ranks Now"), PillButton::Kind::secondary);
    m_check->setObjectName(QStringLiteral("checkRanks"));
    m_check->setSymbol(QStringLiteral("arrow.clockwise"));
    m_check->setCompact(true);
    m_check->setMotionPreference(motion);
    connect(m_check, &QAbstractButton::clicked, this, [this] {
        fireAndForget(m_session.checkRanksNow(m_app, storefront()));
    });
    headerRow->addWidget(m_check);
    column->addWidget(header);

    m_content = new QStackedLayout;
    auto* add = new PillButton(QStringLiteral("Add Searches\u2026"), PillButton::Kind::prominent);
    add->setSymbol(QStringLiteral("plus"));
    connect(add, &QAbstractButton::clicked, this, [this] { m_window.setShowAddSearches(true); });
    EmptyStateView::Look look{QStringLiteral("list.number"), hueSolid(Hue::accent), 72, false};
    m_empty = new CenteredState(new EmptyStateView(
        QStringLiteral("Nothing to follow yet"),
        QStringLiteral("After each daily rank check, Vantora adds every search your app ranks for "
                       "here. Add the searches you want to follow too."),
        look, {add}, motion));
    m_content->addWidget(m_empty);

    m_tableBox = new QWidget;
    auto* tableLayout = new QStackedLayout(m_tableBox);
    tableLayout->setStackingMode(QStackedLayout::StackAll);
    // Its cells look the same under the pointer, so scrolling need not follow it.
    m_table = new HoverlessTableView;
    m_table->setModel(m_model);
    m_delegate = new RankingsTableDelegate(*m_model, m_table);
    m_delegate->setOwnAppId(m_app->appId());
    m_weekMotion = new WeekChangeMotion(m_table->viewport());
    m_delegate->setMotion(m_weekMotion);
    m_delegate->shimmerIn(*m_table, m_motion);
    m_table->setItemDelegate(m_delegate);
    // A long list is scrolled at once: the first scroll is not left to wait for the display.
    ScrollWarmup::once(*m_table);
    // The page stands on the app page's canvas, which shows through beside the rows.
    ScrollBarBacking::fill(*m_table, Palette::canvas());
    TableTuner{RankingsTableDelegate::rowHeight, false, false}.apply(*m_table);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setAccessibleName(QStringLiteral("Followed searches"));
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(true);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    const int widths[] = {400, 124, 124, 84, 152, 140};
    for (int i = 1; i < 6; ++i) {
        columns->resizeSection(i, widths[i]);
    }
    // The search takes the width the others leave, and never less than 180.
    new FillingColumn(*m_table, 0, 180);
    connect(columns, &QHeaderView::sectionClicked, this, [this](int section) {
        const RankColumn picked = RankingsTableModel::columnAt(section);
        if (picked == RankColumn::topApps) {
            // The header has turned its arrow to the heading clicked; the rows keep their sort,
            // and the arrow goes back to it.
            showSort();
            return;
        }
        sortBy(picked, picked == m_sortColumn ? !m_sortAscending : true);
    });
    // The top apps' cell opens its search's glance, as its button did.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (RankingsTableModel::columnAt(index.column()) == RankColumn::topApps) {
            setGlance(index.data(RankingsTableModel::searchRole).toString());
        }
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        setGlance(index.data(RankingsTableModel::searchRole).toString());
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, &RankingsView::showMenu);
    auto* remove = new QAction(QStringLiteral("Remove from Rankings"), m_table);
    remove->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [this] {
        if (!m_selection.isEmpty()) {
            requestRemove(m_selection.values());
        }
    });
    m_table->addAction(remove);
    auto* copy = new QAction(QStringLiteral("Copy"), m_table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] {
        const QString text = copyText();
        if (!text.isEmpty()) {
            QApplication::clipboard()->setText(text);
        }
    });
    m_table->addAction(copy);
    auto* open = new QAction(QStringLiteral("Show Top Apps"), m_table);
    open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    open->setShortcutContext(Qt::WidgetShortcut);
    connect(open, &QAction::triggered, this, [this] {
        if (m_selection.size() == 1) {
            setGlance(*m_selection.begin());
        }
    });
    m_table->addAction(open);
    tableLayout->addWidget(m_table);
    m_noResults = new QLabel;
    m_noResults->setTextFormat(Qt::PlainText);
    m_noResults->setAlignment(Qt::AlignCenter);
    m_noResults->setAttribute(Qt::WA_TransparentForMouseEvents);
    tableLayout->addWidget(m_noResults);
    m_content->addWidget(m_tableBox);
    column->addLayout(m_content, 1);

    m_bottomBar = new QWidget;
    auto* bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(12, 12, 12, 12);
    auto* addBottom = new PillButton(QStringLiteral("Add Searches"), PillButton::Kind::prominent);
    addBottom->setSymbol(QStringLiteral("plus"));
    addBottom->setToolTip(
        QStringLiteral("Type searches to follow. Vantora checks where you rank for them every day."));
    connect(addBottom, &QAbstractButton::clicked, this, [this] { m_window.setShowAddSearches(true); });
    bottom->addStretch(1);
    bottom->addWidget(addBottom);
    bottom->addStretch(1);
    column->addWidget(m_bottomBar);

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RankingsView::selectionChanged);
    for (Observable* source : std::initializer_list<Observable*>{
             &m_session, &m_session.ranks(), &m_session.searchTops(), &m_session.popularity(),
             &m_session.appInfo(), m_app.get(), &m_window}) {
        connect(source, &Observable::changed, m_refresher, &NextTurn::request);
    }
    // The searches a check covers come from the app and its latest run, which a rank result
    // leaves as they are; they are gathered again only when one of those two changed.
    for (Observable* source : std::initializer_list<Observable*>{&m_session, m_app.get()}) {
        connect(source, &Observable::changed, this, [this] { m_checkedStale = true; });
    }
    m_dayTimer.setSingleShot(true);
    connect(&m_dayTimer, &QTimer::timeout, this, [this] {
        refresh();
        armDayTimer();
    });
    armDayTimer();
    m_lastStorefront = storefront();
    refresh();
}

QString RankingsView::storefront() const {
    return m_app->storefront().toLower();
}

const RankingList& RankingsView::followed() const {
    // The app keeps its lists as one stored column; reading thousands of searches out of it
    // costs more than a frame, so they are read again only when the column or the storefront
    // changed, not on every rank result.
    const QByteArray column = m_app->rankingsJSON();
    const QString code = storefront();
    // The column kept is shared with the app's while it is unchanged: bytes are compared only
    // after a write.
    if (!m_followedRead ||
        (!column.isSharedWith(m_followedColumn) && column != m_followedColumn) ||
        code != m_followedStorefront) {
        m_followedRead = true;
        m_followedColumn = column;
        m_followedStorefront = code;
        m_followed = m_app->rankings().value(code);
    }
    return m_followed;
}

const QList<RankLine>& RankingsView::shownLines() const {
    return m_model->lines();
}

const QList<RankLine>& RankingsView::lines() const {
    return m_rows.lines(followed(), m_app->appId(), storefront(),
                        RankLineCache::Stores{m_session.ranks(), m_session.searchTops(),
                                              m_session.popularity(), m_session.appInfo(),
                                              m_difficulties});
}

QString RankingsView::statusText() const {
    return m_status->isVisible() ? m_status->text() : QString();
}

qint64 RankingsView::msecsToNextDay(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDateTime midnight(local.date().addDays(1), QTime(0, 0, 1));
    return std::max<qint64>(1000, local.msecsTo(midnight));
}

void RankingsView::armDayTimer() {
    m_dayTimer.start(int(std::min<qint64>(msecsToNextDay(Clock::current().now()), 24 * 3600 * 1000 + 1000)));
}

void RankingsView::runViewTasks() {
    const QString appId = m_app->appId();
    const QString code = storefront();
    const QString loadKey = appId + QLatin1Char('|') + code;
    if (loadKey != m_loadedKey) {
        m_loadedKey = loadKey;
        fireAndForget(loadRanks(QPointer<RankingsView>(this), appId, code));
    }
    // The searches are listed only when the fills are started, not on every refresh.
    const qsizetype count = followed().entries.size();
    const QString fillKey = loadKey + QLatin1Char('|') + QString::number(count);
    if (fillKey != m_fillKey && count > 0) {
        m_fillKey = fillKey;
        const QStringList searches = followed().searches();
        // Both stores publish their progress, which the rows follow as they fill; a service
        // found unreachable ends its half, so its rows stop loading.
        fireAndForget(m_session.fillFigures(QString(), code, searches, false, {}));
    }
}

QCoro::Task<void> RankingsView::loadRanks(QPointer<RankingsView> view, QString appId,
                                          QString code) {
    // The tracker lives as long as the session, which outlives every page.
    QPointer<RankTracker> ranks(&view->m_session.ranks());
    co_await ranks->loadAway(appId);
    // The page may have gone, or moved to another app or storefront, while the file was read.
    if (view.isNull() || view->m_app->appId() != appId || view->storefront() != code) {
        co_return;
    }
    if (view->ranksUnlisted(appId, code)) {
        fireAndForget(view->m_session.updateRankings(view->m_app, code));
    }
}

bool RankingsView::ranksUnlisted(const QString& appId, const QString& code) const {
    const RankingList& list = followed();
    QSet<QString> listed(list.removed.cbegin(), list.removed.cend());
    listed.reserve(list.entries.size() + list.removed.size());
    for (const RankingList::Entry& entry : list.entries) {
        listed.insert(entry.search);
    }
    const RankPointIndex::BySearch& histories = m_session.ranks().historiesOf(appId, code);
    for (auto it = histories.cbegin(); it != histories.cend(); ++it) {
        if (!it->isEmpty() && it->last().rank &&
            !listed.contains(RankingList::normalizedSearch(it.key()))) {
            return true;
        }
    }
    return false;
}

void RankingsView::refresh() {
    if (storefront() != m_lastStorefront) {
        m_lastStorefront = storefront();
        m_selection.clear();
        setGlance(std::nullopt);
    }
    runViewTasks();
    const QString appId = m_app->appId();
    const QString code = storefront();
    const QString key = appId + QLatin1Char('|') + code;
    const QList<RankLine>& all = lines();
    startDifficulties();
    // The top apps change only with the rows that were built again: with the same list, the
    // apps of those rows alone are asked for, the others' having been asked before.
    if (m_rows.listChanged()) {
        QStringList ids;
        for (const RankLine& line : all) {
            for (const TopAppsStack::App& top : line.topApps) {
                ids.append(top.id);
            }
        }
        if (ids != m_requestedIds) {
            m_requestedIds = ids;
            if (!ids.isEmpty()) {
                m_session.appInfo().request(ids, code);
            }
        }
    } else if (m_rows.topAppsChanged()) {
        QStringList ids;
        for (const qsizetype row : m_rows.builtRows()) {
            for (const TopAppsStack::App& top : all[row].topApps) {
                ids.append(top.id);
            }
        }
        m_requestedIds.clear();
        if (!ids.isEmpty()) {
            m_session.appInfo().request(ids, code);
        }
    }
    // Counted again only when a row or the list changed.
    if (m_rows.changed() || m_rows.listChanged()) {
        m_count->setText(RankingsTexts::countLine(all, code));
    }

    const RankTracker& ranks = m_session.ranks();
    std::optional<std::pair<int, int>> progress;
    if (const auto running = ranks.checking().constFind(key); running != ranks.checking().constEnd()) {
        progress = std::make_pair(running->done, running->total);
    }
    if (m_checkedStale) {
        m_checkedStale = false;
        m_checkedSearches = m_session.followedSearches(*m_app, code);
        m_uncheckedSearches.forget();
        m_uncheckedFrom.reset();
    }
    // Looked at again only when a point was recorded or the day turned.
    // Asked once a refresh: the local day costs a time-zone conversion.
    const QString today = Clock::current().today();
    const std::pair<quint64, QString> countedFrom{ranks.pointsVersion(), today};
    if (m_uncheckedFrom != countedFrom) {
        m_uncheckedFrom = countedFrom;
        m_unchecked = m_uncheckedSearches.count(ranks, appId, code, m_checkedSearches, today);
        m_lastChecked = ranks.lastCheckedDay(appId, code);
    }
    const std::optional<QString> status =
        RankingsTexts::checkStatus(progress, m_lastChecked, today);
    m_progress->setVisible(progress.has_value());
    if (progress) {
        m_progress->setRange(0, std::max(progress->second, 1));
        m_progress->setValue(progress->first);
    }
    const QString error = ranks.errors().value(key);
    // A failed check is said in words beside its mark, not only in the mark's tooltip.
    const bool failed = !progress && !error.isEmpty();
    m_status->setVisible(status.has_value() || failed);
    m_status->setText(failed ? QStringLiteral("Rank check failed: ") + error
                             : status.value_or(QString()));
    m_failure->setVisible(!error.isEmpty());
    m_failure->setToolTip(PlainText::toolTip(error));
    // The mark stays while a new check runs, when it alone tells of the last one's failure.
    m_failure->setSpokenName(error.isEmpty() ? QString() : QStringLiteral("Rank check failed: ") + error);
    const int unchecked = m_unchecked;
    m_check->setEnabled(!progress && !m_session.isRunning() && unchecked > 0);
    m_check->setToolTip(PlainText::toolTip(RankingsTexts::checkHelp(unchecked)));

    const bool empty = followed().entries.isEmpty();
    m_content->setCurrentWidget(empty ? m_empty : m_tableBox);
    m_bottomBar->setVisible(!empty);
    if (m_rows.changed()) {
        // A week's change moves only where a row's history changed, and only such rows were
        // built again.
        const bool reduceMotion = m_motion && m_motion->reduced();
        const auto observe = [&](const RankLine& line) {
            m_weekMotion->observe(line.entry.search, RankTrend::shownChange(line.history),
                                  reduceMotion);
        };
        if (m_rows.listChanged()) {
            for (const RankLine& line : all) {
                observe(line);
            }
        } else {
            for (const qsizetype row : m_rows.builtRows()) {
                observe(all[row]);
            }
        }
    }
    const QString filter = m_window.filter();
    if (!tellBuiltRows(all, filter)) {
        placeLines(all, filter);
    }
}

bool RankingsView::tellBuiltRows(const QList<RankLine>& all, const QString& filter) {
    // The rows stand where the last placing put them while the searches, the filter and the
    // sort are the same; with a filter, which rows show is worked out anew.
    if (!m_placed || m_rows.listChanged() || !filter.isEmpty() || !m_placed->filter.isEmpty() ||
        m_placed->column != m_sortColumn || m_placed->ascending != m_sortAscending) {
        return false;
    }
    const QList<qsizetype>& built = m_rows.builtRows();
    if (built.isEmpty()) {
        return true;
    }
    const std::optional<QList<RankingsOrder::Move>> moves = m_order.moveChanged(all, built);
    if (!moves) {
        return false;
    }
    // A selection made a row at a time moves with its rows' indexes; a range over several rows
    // is carried along only by a change of the layout.
    bool spansKept = false;
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection()) {
        spansKept = spansKept || range.top() != range.bottom();
    }
    m_model->moveLines(*moves, spansKept);
    QList<std::pair<int, RankLine>> changed;
    changed.reserve(built.size());
    for (const qsizetype place : built) {
        changed.append({int(m_order.rowOf(place)), all[place]});
    }
    m_model->changeLines(std::move(changed));
    return true;
}

void RankingsView::placeLines(const QList<RankLine>& all, const QString& filter) {
    QList<RankLine> shown;
    if (filter.isEmpty()) {
        // Each line copied once, into its row.
        const QList<qsizetype>& order = m_order.place(all, m_sortColumn, m_sortAscending);
        shown.reserve(order.size());
        for (const qsizetype place : order) {
            shown.append(all[place]);
        }
    } else {
        shown = m_order.arrange(RankingsTexts::filtered(all, filter), m_sortColumn, m_sortAscending);
    }
    m_placed = Placed{filter, m_sortColumn, m_sortAscending};
    m_noResults->setVisible(shown.isEmpty() && !filter.isEmpty());
    m_noResults->setText(noResultsTitle(filter));
    m_model->setLines(std::move(shown));
    fillTable();
}

void RankingsView::startDifficulties() {
    if (m_workingOut) {
        return;
    }
    QList<KeywordDifficultyMemo::Wanted> wanted = m_difficulties.takeWanted();
    if (wanted.isEmpty()) {
        return;
    }
    m_workingOut = true;
    fireAndForget(workOutDifficulties(QPointer<RankingsView>(this), std::move(wanted)));
}

QCoro::Task<void> RankingsView::workOutDifficulties(QPointer<RankingsView> view,
                                                    QList<KeywordDifficultyMemo::Wanted> wanted) {
    const SearchTopStore& tops = view->m_session.searchTops();
    KeywordDifficultyMemo::Entries entries = co_await KeywordDifficultyMemo::workedOutAway(
        std::move(wanted), tops.tops(), tops.aims(), view->m_difficulties.entries());
    if (view.isNull()) {
        co_return;
    }
    view->m_workingOut = false;
    view->m_difficulties.take(std::move(entries));
    view->m_refresher->request();
}

void RankingsView::showSort() {
    m_table->horizontalHeader()->setSortIndicator(RankingsTableModel::columnOf(m_sortColumn),
                                                  m_sortAscending ? Qt::AscendingOrder
                                                                  : Qt::DescendingOrder);
}

void RankingsView::fillTable() {
    // The selection is put back from the page's own below; the table still hears of it, so the
    // rows whose selection changed are drawn again.
    const QScopedValueRollback<bool> filling(m_filling, true);
    showSort();
    const QList<RankLine>& shown = m_model->lines();
    QItemSelection selected;
    for (int row = 0; row < shown.size(); ++row) {
        if (m_selection.contains(shown[row].entry.search)) {
            selected.select(m_model->index(row, 0), m_model->index(row, 5));
        }
    }
    m_table->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
}

void RankingsView::setSelection(const QSet<QString>& searches) {
    m_selection = searches;
    fillTable();
    setGlance(searches.size() == 1 ? std::optional<QString>(*searches.begin()) : std::nullopt);
}

void RankingsView::selectionChanged() {
    if (m_filling) {
        return;
    }
    QSet<QString> selected;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        selected.insert(index.data(RankingsTableModel::searchRole).toString());
    }
    m_selection = selected;
    setGlance(selected.size() == 1 ? std::optional<QString>(*selected.begin()) : std::nullopt);
}

void RankingsView::sortBy(RankColumn column, bool ascending) {
    m_sortColumn = column;
    m_sortAscending = ascending;
    refresh();
}

void RankingsView::setGlance(const std::optional<QString>& search) {
    if (m_glance == search && (!search || m_glanceView)) {
        return;
    }
    m_glance = search;
    if (m_glanceView) {
        SearchGlanceView* old = m_glanceView;
        m_glanceView = nullptr;
        old->disconnect(this);
        old->close();
        old->deleteLater();
    }
    if (!search) {
        return;
    }
    int row = 0;
    const QList<RankLine>& rows = m_model->lines();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].entry.search == *search) {
            row = i;
        }
    }
    auto* view = new SearchGlanceView(m_session, m_artwork, *search, storefront(), m_app->appId(), this);
    view->setWindow(&m_window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    m_glanceView = view;
    const QString shown = *search;
    connect(view, &SearchGlanceView::closed, this, [this, shown] {
        // A glance moved to another row in the meantime is left alone.
        if (m_glance == shown) {
            m_glance.reset();
        }
    });
    const QRect cell = m_table->visualRect(m_model->index(row, 0));
    view->move(m_table->viewport()->mapToGlobal(QPoint(cell.right(), cell.top())));
    view->show();
    view->start();
}

QString RankingsView::copyText() const {
    QStringList searches;
    for (const RankLine& line : m_model->lines()) {
        if (m_selection.contains(line.entry.search)) {
            searches.append(line.entry.search);
        }
    }
    return searches.join(QLatin1Char('\n'));
}

void RankingsView::showMenu(const QPoint& position) {
    const QModelIndex index = m_table->indexAt(position);
    QStringList searches;
    if (index.isValid()) {
        const QString clicked = index.data(RankingsTableModel::searchRole).toString();
        if (m_selection.contains(clicked)) {
            // The followed list's order, not the table's.
            for (const RankingList::Entry& entry : followed().entries) {
                if (m_selection.contains(entry.search)) {
                    searches.append(entry.search);
                }
            }
        } else {
            searches.append(clicked);
        }
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int n = int(searches.size());
    if (n == 1) {
        const QString search = searches.first();
        menu->addAction(QStringLiteral("Show Top Apps"), this, [this, search] {
            setSelection({search});
        });
        menu->addSeparator();
    }
    if (n >= 1) {
        QAction* copy = menu->addAction(RankingsTexts::copyItemTitle(n), this, [searches] {
            QClipboard* clipboard = QApplication::clipboard();
            clipboard->clear();
            clipboard->setText(searches.join(QLatin1Char('\n')));
        });
        copy->setShortcut(QKeySequence::Copy);
        QAction* remove = menu->addAction(RankingsTexts::removeItemTitle(n), this,
                                          [this, searches] { requestRemove(searches); });
        remove->setShortcut(QKeySequence::Delete);
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Add Searches\u2026"), this, [this] { m_window.setShowAddSearches(true); });
    menu->popup(m_table->viewport()->mapToGlobal(position));
}

void RankingsView::requestRemove(const QStringList& searches) {
    if (searches.isEmpty()) {
        return;
    }
    if (m_removeDialog) {
        m_removeDialog->close();
    }
    auto* box = AlertSheet::confirmation(RankingsTexts::removeTitle(searches),
                                         RankingsTexts::removeMessage(int(searches.size())),
                                         QStringLiteral("Remove"), true, this);
    connect(box, &QDialog::finished, this, [this, box, searches] {
        if (box->confirmed()) {
            removeConfirmed(searches);
        }
    });
    m_removeDialog = box;
    box->open();
}

void RankingsView::removeConfirmed(const QStringList& searches) {
    for (const QString& search : searches) {
        m_selection.remove(search);
    }
    m_session.removeSearches(searches, m_app, storefront());
    m_refresher->request();
}

} // namespace vantora
