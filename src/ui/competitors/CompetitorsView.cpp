/*
 * Shows a run's competitors in a sortable, filterable table, with a bar below for progress or for
 * asking for more apps. Changes in app facts, the watch list, the tab state or the search text
 * lead to rebuild(), which refills the model and recreates the widgets laid over its cells; a
 * change of selection alone only moves the highlight. The selected app id lives in the window, and
 * m_syncing keeps the table's own updates from being written back there as user choices. Network
 * work starts the first time the view is shown.
 */
#include "ui/competitors/CompetitorsView.h"

#include <iterator>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/ArtworkSource.h"
#include "app/WindowModel.h"
#include "appstore/AppInfoStore.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/WatchStore.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/competitors/CompetitorTexts.h"
#include "ui/competitors/CompetitorWatching.h"
#include "ui/competitors/CompetitorsCellDelegate.h"
#include "ui/competitors/CompetitorsTabState.h"
#include "ui/competitors/CompetitorsTableModel.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/GlassPanel.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/NoResultsTitle.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/FillingColumn.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlainText.h"
#include "ui/domain/AppWatchToggle.h"
#include "ui/kit/TableTuner.h"
#include "ui/kit/WidgetDiscard.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

constexpr int kCompetitorsRowHeight = 40;

// Least widths in column order: app, kind, searches, ratings, watch. A column outside the table
// gives 0, which means no limit.
int competitorsColumnMinimumWidth(int column) {
    constexpr int least[] = {180, 70, 84, 70, 108};
    return column >= 0 && column < int(std::size(least)) ? least[column] : 0;
}

// The background of a section's header line.
DynamicColor competitorsSectionStrip() {
    return Palette::well();
}

// The strip behind a section's header line, in the colour of the palette it is drawn with.
class CompetitorsStrip : public QWidget {
public:
    explicit CompetitorsStrip(QWidget* parent)
        : QWidget(parent) {}

protected:
    // The colour is resolved at each paint, so a palette change shows without building the strip
    // again.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), competitorsSectionStrip().resolve(palette()));
    }
};

// The view's tasks outlive it; each keeps what it needs by value or by guarded pointer.
QCoro::Task<void> competitorsCheckCharts(QPointer<AnalysisSession> session, QString appId,
                                         QString storefront, QStringList ids) {
    // The guarded pointer is read before the first wait and not afterwards, so the session may go
    // away while the check runs.
    if (!session) {
        co_return;
    }
    // The call's task is kept in a local of the coroutine frame, then awaited.
    auto checking = session->market().checkDaily(appId, storefront, ids, false);
    co_await std::move(checking);
}

} // namespace

CompetitorsView::CompetitorsView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                 std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_state(&CompetitorsTabState::forRun(context.window, m_run->id()))
    , m_model(new CompetitorsTableModel(this))
    , m_table(new QTableView(this))
    , m_tableArea(new QWidget(this))
    , m_bottom(new QWidget(this))
    , m_rebuild(this, &CompetitorsView::rebuild) {
    setAccessibleName(QStringLiteral("Competitors"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_table->setModel(m_model);
    TableTuner{kCompetitorsRowHeight, false, false}.apply(*m_table);
    // The delegate asks for icons by address while painting, and icon() answers at once, with an
    // empty image until the fetch is done.
    m_table->setItemDelegate(new CompetitorsCellDelegate(
        kCompetitorsRowHeight, [this](const QString& address) { return icon(address); }, m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setAccessibleName(QStringLiteral("Competitors"));
    QFont tableFont = m_table->font();
    tableFont.setPixelSize(13);
    m_table->setFont(tableFont);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(int(CompetitorColumn::kind), Qt::DescendingOrder);
    // 70 is the smallest entry among the least widths, so the header itself stops the kind and
    // ratings columns; wider minimums are enforced in the sectionResized handler below.
    header->setMinimumSectionSize(70);
    // One width per column, in the order of CompetitorColumn; a new column needs an entry here and
    // in the least widths.
    const int widths[] = {260, 90, 110, 90, 112};
    for (int column = 0; column < CompetitorsTableModel::columnTotal; ++column) {
        header->resizeSection(column, widths[column]);
    }
    new FillingColumn(*m_table, int(CompetitorColumn::app),
                      competitorsColumnMinimumWidth(int(CompetitorColumn::app)));
    // A column the user narrows stops at its own least width; the app column takes what is left.
    connect(header, &QHeaderView::sectionResized, this, [header](int column, int, int width) {
        const int least = competitorsColumnMinimumWidth(column);
        // Dragging the watch column to 80 puts it back to 108. The resize emits this signal again,
        // but then the width equals the minimum and the test fails, so it ends after one round.
        if (column != int(CompetitorColumn::app) && width < least) {
            header->resizeSection(column, least);
        }
    });
    connect(header, &QHeaderView::sectionClicked, this, &CompetitorsView::sortBy);

    // A header line has no id, so its index yields an empty string and openSelection() does
    // nothing.
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        openSelection(index.data(CompetitorsTableModel::IdRole).toString());
    });
    auto* open = new QAction(QStringLiteral("Open"), m_table);
    open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The keys act only while the table itself has the focus, leaving Return to other widgets of
    // the window.
    open->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(open);
    connect(open, &QAction::triggered, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        openSelection(current.data(CompetitorsTableModel::IdRole).toString());
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // Off the rows the menu is the selected row's, and there is none without a selection.
        QModelIndex index = m_table->indexAt(point);
        if (!index.isValid()) {
            const QModelIndexList selected = m_table->selectionModel()->selectedRows();
            index = selected.isEmpty() ? QModelIndex() : selected.first();
        }
        const QString id = index.data(CompetitorsTableModel::IdRole).toString();
        // An empty id, from a header line or from no selection at all, gives no menu.
        if (QMenu* menu = rowMenu(id, this)) {
            // popup() returns at once, so the menu has to delete itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_table->viewport()->mapToGlobal(point));
        }
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selection changes made by rebuild() and syncTableSelection() come through here too and
        // must not be stored as the user's choice.
        if (m_syncing) {
            return;
        }
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        // An emptied selection leaves the window's id as it was, so the app can be highlighted
        // again when its row returns.
        if (!rows.isEmpty()) {
            const QString id = rows.first().data(CompetitorsTableModel::IdRole).toString();
            if (!id.isEmpty()) {
                m_context.window.setCompetitorSelection(id);
            }
        }
    });

    // The empty state lies over the table, whose column titles stay in view.
    auto* tableLayers = new QStackedLayout(m_tableArea);
    // StackAll keeps the table visible beneath the empty state; the default mode would hide it.
    tableLayers->setStackingMode(QStackedLayout::StackAll);
    tableLayers->addWidget(m_table);
    layout->addWidget(m_tableArea, 1);
    auto* bottomLayout = new QHBoxLayout(m_bottom);
    bottomLayout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_bottom);

    AnalysisSession& session = m_context.services.analysis();
    // These three sources feed the rows: names and other facts, the watch state, and the other
    // apps with their judging.
    connect(&session.appInfo(), &Observable::changed, this, &CompetitorsView::scheduleRebuild);
    connect(&session.watch(), &Observable::changed, this, &CompetitorsView::scheduleRebuild);
    connect(m_state, &Observable::changed, this, &CompetitorsView::scheduleRebuild);
    // Only a new search text changes the rows; a new selection only moves the highlight.
    m_context.window.onChangeOf(WindowModel::Filter | WindowModel::CompetitorSelection, this, [this] {
        // When the text and the selection change together the rebuild is enough, as it ends by
        // syncing the selection.
        if (m_context.window.filter() != m_shownFilter) {
            scheduleRebuild();
        } else {
            syncTableSelection();
        }
    });
    rebuild();
}

CompetitorsView::~CompetitorsView() = default;

void CompetitorsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once per view: coming back to the tab shows the view again without starting the requests a
    // second time.
    if (!m_refreshed) {
        m_refreshed = true;
        refresh();
    }
}

// Asks for facts on the stored competitors, picks a first selection, and starts loading the other
// apps and checking the charts. Results come back through the change signals connected in the
// constructor.
void CompetitorsView::refresh() {
    AnalysisSession& session = m_context.services.analysis();
    const QList<CompetitorEntry> entries = CompetitorEntry::entries(*m_run);
    QStringList ids;
    for (const CompetitorEntry& entry : entries) {
        ids.append(entry.id);
    }
    session.appInfo().request(ids, m_run->storefront());
    if (!m_context.window.competitorSelection()) {
        // Built with the same filter and sort order as the table, so the app chosen is the first
        // one the user sees. If the filter leaves no row, nothing is selected.
        const QList<CompetitorRow> rows =
            competitorRows(entries, session.appInfo().infos(), m_context.window.filter(),
                           m_sortColumn, m_sortAscending);
        if (!rows.isEmpty()) {
            m_context.window.setCompetitorSelection(rows.first().entry.id);
        }
    }
    if (m_state) {
        m_state->startLoadingMore(session, m_run);
    }
    // The returned task is dropped on purpose: the coroutine runs on by itself and holds copies of
    // its strings.
    competitorsCheckCharts(&session, m_app->appId(), m_run->storefront(),
                           AnalysisSession::competitorIds(*m_app, *m_run));
}

void CompetitorsView::scheduleRebuild() {
    m_rebuild.request();
}

// From kind descending, a click on Ratings sorts by ratings descending, and a second click turns
// that to ascending. The app column starts ascending instead, so names begin at A.
void CompetitorsView::sortBy(int column) {
    if (column == int(CompetitorColumn::watch)) {
        // The header moves its indicator on a click before this slot runs; since the watch column
        // has no order, the indicator goes back to the column still in use.
        m_table->horizontalHeader()->setSortIndicator(
            int(m_sortColumn), m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    if (int(m_sortColumn) == column) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = CompetitorColumn(column);
        m_sortAscending = column == int(CompetitorColumn::app);
    }
    m_table->horizontalHeader()->setSortIndicator(
        column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    rebuild();
}

// Rebuilds everything from the run, the app facts and the tab state rather than patching rows.
// Resetting the model also removes the widgets laid over the old cells, so each one is made again
// here.
void CompetitorsView::rebuild() {
    logRefresh(*this);
    // The other apps and the judging set both come from the tab state, so without it the table
    // stays as it is.
    if (!m_state) {
        return;
    }
    const auto& infos = m_context.services.analysis().appInfo().infos();
    const QString filter = m_context.window.filter();
    // Recorded for the window's change handler, which compares against it; a stale value would
    // turn each new selection into a full rebuild.
    m_shownFilter = filter;
    const QList<CompetitorRow> confirmed = competitorRows(
        CompetitorEntry::entries(*m_run), infos, filter, m_sortColumn, m_sortAscending);
    const QList<CompetitorRow> others =
        competitorRows(m_state->visibleMore(), infos, filter, m_sortColumn, m_sortAscending);
    // The confirmed section is present even when empty, then with a count of 0, while the second
    // one appears only with rows to show.
    QList<CompetitorsTableModel::Section> sections{
        {QStringLiteral("Confirmed competitors"), confirmed}};
    if (!others.isEmpty()) {
        sections.append({QStringLiteral("Also ranking for your searches"), others});
    }
    m_syncing = true;
    // Spans are tied to line numbers, and headers move when the number of rows changes; an old
    // span would stretch an ordinary row over all columns.
    m_table->clearSpans();
    m_model->setContent(sections, m_run->seeds(), m_state->judging());
    for (int line = 0; line < m_model->rowCount(); ++line) {
        m_table->setRowHeight(line, kCompetitorsRowHeight);
        if (m_model->isHeader(line)) {
            // The header widget sits in column 0, so the line is joined into one cell for it to
            // fill the full width.
            m_table->setSpan(line, 0, 1, CompetitorsTableModel::columnTotal);
            const QModelIndex index = m_model->index(line, 0);
            m_table->setIndexWidget(index,
                                    sectionHeader(index.data(CompetitorsTableModel::HeaderRole).toString(),
                                                  index.data(CompetitorsTableModel::CountRole).toLongLong()));
            m_table->setRowHeight(line, 30);
        } else if (const CompetitorRow* row = m_model->rowAt(line)) {
            m_table->setIndexWidget(m_model->index(line, int(CompetitorColumn::watch)), watchCell(*row));
            const QModelIndex kind = m_model->index(line, int(CompetitorColumn::kind));
            // The spinner needs both: an id being judged and no text in the cell. A cell that has
            // text keeps it, as the widget would cover it.
            if (kind.data(Qt::DisplayRole).toString().isEmpty() &&
                m_state->judging().contains(row->entry.id)) {
                m_table->setIndexWidget(kind, judgingCell(kind.data(Qt::AccessibleTextRole).toString()));
            }
        }
    }
    m_syncing = false;
    // The reset has dropped the table's selection, so it is restored from the window's id, at
    // whatever line that app has now.
    syncTableSelection();

    auto* layers = static_cast<QStackedLayout*>(m_tableArea->layout());
    // The old empty state goes in every case, since its title may name an earlier search text.
    if (m_empty) {
        layers->removeWidget(m_empty);
        discardWidget(m_empty);
        m_empty = nullptr;
    }
    // With a filter set, the message is about the search, because competitors may exist that the
    // filter hides.
    if (confirmed.isEmpty() && others.isEmpty()) {
        QWidget* over = m_tableArea;
        if (!filter.isEmpty()) {
            m_empty = new InspectorEmptyState(noResultsTitle(filter),
                                              QStringLiteral("Check the spelling or try a new search."),
                                              QStringLiteral("magnifyingglass"), over);
        } else {
            m_empty = new InspectorEmptyState(
                QStringLiteral("No competitors confirmed"),
                QStringLiteral("None of the apps ranking for your main searches was judged to be your kind."),
                QStringLiteral("person.2"), over);
        }
        layers->addWidget(m_empty);
        // With all layers visible, making the widget current is what raises it above the table.
        layers->setCurrentWidget(m_empty);
    }
    rebuildBottomBar();
}

// Shows one of three things: progress while loading or judging, else the button for more apps,
// else nothing, with the bar hidden so that the table gets its space. Called from rebuild() once
// m_state has been checked.
void CompetitorsView::rebuildBottomBar() {
    auto* layout = static_cast<QHBoxLayout*>(m_bottom->layout());
    clearLayout(layout);
    if (m_state->loadingMore() || !m_state->judging().isEmpty()) {
        // A capsule: the corner radius is half the height of a line of footnote text padded 10
        // above and below.
        auto* capsule = new GlassPanel(18, true, m_bottom);
        capsule->setObjectName(QStringLiteral("progressCapsule"));
        auto* row = new QHBoxLayout(capsule);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(8);
        row->addWidget(new MiniSpinner(12, capsule));
        auto* text = new KitLabel(
            CompetitorTexts::progressText(m_state->loadingMore(), m_state->judging().size()),
            TextStyle::caption, hueColor(Hue::neutral), capsule);
        text->setObjectName(QStringLiteral("progressText"));
        row->addWidget(text);
        layout->addStretch(1);
        layout->addWidget(capsule);
        layout->addStretch(1);
        m_bottom->setVisible(true);
    } else if (m_state->offersShowMore()) {
        auto* button = new PillButton(CompetitorTexts::showMoreText(m_state->more()->size()),
                                      PillButton::Kind::prominent, m_bottom);
        button->setObjectName(QStringLiteral("showMore"));
        button->setSymbol(QStringLiteral("plus"));
        button->setToolTip(PlainText::toolTip(CompetitorTexts::showMoreHelp()));
        connect(button, &QAbstractButton::clicked, this, [this] {
            // The click comes later than the rebuild that made the button, so the state is checked
            // again.
            if (m_state) {
                m_state->showMore(m_context.services.analysis(), m_run);
            }
        });
        layout->addStretch(1);
        layout->addWidget(button);
        layout->addStretch(1);
        m_bottom->setVisible(true);
    } else {
        m_bottom->setVisible(false);
    }
}

// Moves the highlight to the window's selected app. An app that is filtered out or not in the list
// has line -1: the highlight is cleared but the window keeps the id.
void CompetitorsView::syncTableSelection() {
    logRefresh(*this);
    const std::optional<QString> selected = m_context.window.competitorSelection();
    const int line = selected ? m_model->lineOf(*selected) : -1;
    m_syncing = true;
    if (line < 0) {
        m_table->clearSelection();
    } else if (!m_table->selectionModel()->isRowSelected(line, {})) {
        m_table->selectRow(line);
    }
    m_syncing = false;
}

// The count is also put in the accessible name, as in "Confirmed competitors, 3", so that title
// and figure are read as one.
QWidget* CompetitorsView::sectionHeader(const QString& title, qsizetype count) {
    auto* strip = new CompetitorsStrip(m_table);
    strip->setAccessibleName(QStringLiteral("%1, %2").arg(title).arg(count));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    auto* name = new HeadingLabel(title, TextStyle::headline, strip);
    name->setColour(Palette::textPrimary());
    name->setPixelFont(13, QFont::DemiBold);
    auto* figure = new KitLabel(QString::number(count), TextStyle::caption, hueSolid(Hue::neutral), strip);
    figure->setObjectName(QStringLiteral("sectionCount"));
    row->addWidget(name);
    row->addWidget(figure);
    row->addStretch(1);
    return strip;
}

// Called during painting, so it never waits: it returns what the cache holds and starts a fetch
// for an address it hasn't met.
QImage CompetitorsView::icon(const QString& address) {
    if (address.isEmpty()) {
        return {};
    }
    const auto found = m_icons.constFind(address);
    if (found != m_icons.constEnd()) {
        return *found;
    }
    // One fetch per address for the life of the view, however often the table is drawn.
    m_icons.insert(address, QImage());
    if (const std::optional<QUrl> url = ArtworkSource::addressOf(address)) {
        fetchIcon(this, &m_context.services.artwork(), address, *url);
    }
    return {};
}

QCoro::Task<void> CompetitorsView::fetchIcon(QPointer<CompetitorsView> view, ArtworkSource* source,
                                             QString address, QUrl url) {
    auto fetching = source->fetch(url);
    // The view may be closed during this wait, so it is held by guarded pointer and checked before
    // its cache is touched. The artwork source is used only before the wait.
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!view || !bytes) {
        co_return;
    }
    view->m_icons.insert(address, ArtworkView::decode(*bytes));
    // A repaint is enough to show the icon: the delegate asks for the address again and now finds
    // the image.
    view->m_table->viewport()->update();
}

// Builds the toggle with all it needs to start watching the app, including the id of the tracked
// app it competes with.
QWidget* CompetitorsView::watchCell(const CompetitorRow& row) {
    const QString storefront = m_run->storefront();
    WatchStore& watchList = m_context.services.analysis().watch();
    auto* cell = new QWidget(m_table);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addStretch(1);
    WatchedApp candidate{row.entry.id, storefront, row.name, {}, row.artwork, {}, {}, m_app->appId()};
    const auto& infos = m_context.services.analysis().appInfo().infos();
    // Seller and store address stay unset while the app's facts are not loaded; their arrival
    // triggers a rebuild, which makes this cell again with them.
    if (const auto facts = infos.constFind(row.entry.id); facts != infos.constEnd()) {
        candidate.seller = facts->seller;
        candidate.storeURL = facts->storeURL;
    }
    auto* button = new AppWatchToggle(watchList, &m_context.window, std::move(candidate),
                                   WatchToggle::Style::row, cell);
    layout->addWidget(button);
    return cell;
}

QWidget* CompetitorsView::judgingCell(const QString& help) {
    auto* cell = new QWidget(m_table);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addStretch(1);
    auto* spinner = new MiniSpinner(11, cell);
    spinner->setObjectName(QStringLiteral("judgingSpinner"));
    spinner->setToolTip(PlainText::toolTip(help));
    // A spinner has no text, so the help doubles as its accessible name.
    spinner->setAccessibleName(help);
    layout->addWidget(spinner);
    return cell;
}

// Looks through the stored competitors first, then all loaded other apps, including those beyond
// the visible share and those the filter hides.
std::optional<CompetitorRow> CompetitorsView::findRow(const QString& id) const {
    const auto& infos = m_context.services.analysis().appInfo().infos();
    QList<CompetitorEntry> all = CompetitorEntry::entries(*m_run);
    if (m_state && m_state->more()) {
        all.append(*m_state->more());
    }
    for (const CompetitorEntry& entry : all) {
        if (entry.id == id) {
            return competitorRow(entry, infos);
        }
    }
    return std::nullopt;
}

// The caller owns the display and lifetime of the menu. Entries depend on what is known: the store
// link needs loaded facts with a valid address, and watching is offered only for an app found
// among the competitors.
QMenu* CompetitorsView::rowMenu(const QString& id, QWidget* parent) {
    if (id.isEmpty()) {
        return nullptr;
    }
    AnalysisSession& session = m_context.services.analysis();
    auto* menu = new QMenu(parent);
    const auto facts = session.appInfo().infos().constFind(id);
    if (facts != session.appInfo().infos().constEnd() && facts->storeURL) {
        const QUrl store(*facts->storeURL);
        if (store.isValid()) {
            connect(menu->addAction(QStringLiteral("Open in App Store")), &QAction::triggered,
                    menu, [store] { LinkOpener::open(store); });
        }
    }
    if (const auto tower = CompetitorTexts::sensorTowerURL(id, m_run->storefront())) {
        const QUrl address = *tower;
        connect(menu->addAction(QStringLiteral("Open in Sensor Tower")), &QAction::triggered,
                menu, [address] { LinkOpener::open(address); });
    }
    menu->addSeparator();
    // The key joins app and storefront, so the same app watched in another storefront doesn't
    // count here.
    const std::optional<WatchedApp> watched =
        session.watch().watchedApp(CompetitorTexts::watchKey(id, m_run->storefront()));
    if (watched) {
        // Copied into the actions, so they act on the entry as it was when the menu was built,
        // even if the watch list changes meanwhile.
        const WatchedApp app = *watched;
        connect(menu->addAction(QStringLiteral("Open in Watch")), &QAction::triggered, this,
                [this, app] {
                    m_context.window.openWatch(CompetitorTexts::watchKey(app.appId, app.storefront));
                });
        connect(menu->addAction(QStringLiteral("Stop Watching…")), &QAction::triggered, this,
                [this, app] { m_context.window.setPendingUnwatch(app); });
    } else if (findRow(id)) {
        connect(menu->addAction(QStringLiteral("Watch")), &QAction::triggered, this,
                [this, id] { watch(id); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Copy Name")), &QAction::triggered, this,
            [this, id] { copyName(id); });
    return menu;
}

void CompetitorsView::openSelection(const QString& id) {
    if (id.isEmpty()) {
        return;
    }
    // The selection is set before the inspector is opened, so the inspector comes up with this app
    // already chosen.
    m_context.window.setCompetitorSelection(id);
    m_context.window.setShowInspector(true);
}

void CompetitorsView::watch(const QString& id) {
    // Looked up again by id, because the lists may have changed while the menu was open; an app no
    // longer found is not watched.
    const std::optional<CompetitorRow> row = findRow(id);
    if (!row) {
        return;
    }
    AnalysisSession& session = m_context.services.analysis();
    std::optional<QString> seller;
    std::optional<QString> storeURL;
    const auto facts = session.appInfo().infos().constFind(id);
    if (facts != session.appInfo().infos().constEnd()) {
        seller = facts->seller;
        storeURL = facts->storeURL;
    }
    CompetitorWatching{id, m_run->storefront(), row->name, seller, row->artwork, storeURL,
                       m_app->appId()}
        .start(session);
}

void CompetitorsView::copyName(const QString& id) {
    const auto& infos = m_context.services.analysis().appInfo().infos();
    const auto facts = infos.constFind(id);
    // Without loaded facts the app id is copied in place of the name, so the clipboard still gets
    // something that identifies the app.
    QGuiApplication::clipboard()->setText(facts != infos.constEnd() ? facts->name : id);
}

} // namespace vantora
