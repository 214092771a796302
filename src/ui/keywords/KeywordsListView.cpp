#include "ui/keywords/KeywordsListView.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <qcorofuture.h>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "platform/ScopeExit.h"
#include "platform/WorkerPool.h"
#include "scoring/PopularityStore.h"
#include "ui/kit/AfterFirstPaint.h"
#include "tracking/RankTracker.h"
#include "ui/keywords/KeywordActions.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/domain/KeywordDifficultyMemo.h"
#include "ui/keywords/KeywordSearchKeys.h"
#include "ui/kit/AlertSheet.h"
#include "ui/domain/IconCache.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/NoResultsTitle.h"
#include "ui/keywords/KeywordTableDelegate.h"
#include "ui/keywords/KeywordTableModel.h"
#include "analysis/RunRows.h"
#include "ui/keywords/KeywordTableProxy.h"
#include "ui/kit/HoverlessTableView.h"
#include "ui/kit/ScrollWarmup.h"
#include "ui/kit/TableTuner.h"
#include "ui/domain/NextTurn.h"
#include "ui/kit/ToastCenter.h"
#include "ui/kit/WidgetDiscard.h"
#include "platform/RefreshLog.h"

namespace vantora {

KeywordsListView::KeywordsListView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                   std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_model(new KeywordTableModel(this))
    , m_proxy(new KeywordTableProxy(this))
    // Its cells look the same under the pointer, so scrolling need not follow it.
    , m_table(new HoverlessTableView)
    , m_delegate(new KeywordTableDelegate(*m_model, *m_proxy, this))
    , m_difficulties(std::make_unique<KeywordDifficultyMemo>()) {
    m_proxy->setTable(m_model);
    // A store's news makes again only the lines on screen.
    m_model->setShownRows([this] {
        QList<int> rows;
        const int first = m_table->rowAt(0);
        if (first < 0) {
            return rows;
        }
        int last = m_table->rowAt(m_table->viewport()->height() - 1);
        if (last < 0) {
            last = m_proxy->rowCount() - 1;
        }
        for (int row = first; row <= last; ++row) {
            rows.append(m_proxy->mapToSource(m_proxy->index(row, 0)).row());
        }
        return rows;
    });
    const std::weak_ptr<AnalysisRun> weakRun = m_run;
    m_model->setTicksEditable(true);
    connect(m_model, &KeywordTableModel::tickToggled, this,
            [weakRun](const QUuid& id, bool ticked) {
                if (const auto run = weakRun.lock()) {
                    KeywordActions::setTicks(*run, {id}, ticked);
                }
            });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_table);
    m_table->setHorizontalHeader(new InsetHeaderView(m_table));
    m_table->setModel(m_proxy);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSortingEnabled(true);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setAccessibleName(QStringLiteral("Keywords"));
    // The tuner keeps a cell delegate of its kind, which this one is.
    m_table->setItemDelegate(m_delegate);
    m_delegate->setOwnAppId(m_app->appId());
    auto* artwork = new IconCache(m_context.services.artwork(), this);
    m_delegate->setArtwork(artwork);
    m_delegate->watchTicks(m_table->viewport());
    m_delegate->shimmerIn(*m_table, &m_context.services.motion());
    // An icon shows only in the top apps' column, so only that column is painted again.
    connect(artwork, &IconCache::arrived, m_table, [table = m_table] {
        const int column = int(KeywordColumn::top5);
        table->viewport()->update(QRect(table->columnViewportPosition(column), 0,
                                        table->columnWidth(column), table->viewport()->height()));
    });
    // The trend column fills the width by the table's own fitting, not the header's stretch,
    // so it never shrinks below its least width.
    TableTuner{KeywordTableDelegate::rowHeight, false, false}.apply(*m_table);
    QHeaderView* header = m_table->horizontalHeader();
    header->setMinimumSectionSize(keywordColumnMinimumWidth(KeywordColumn::tick));
    for (const KeywordColumn keywordColumn : allKeywordColumns) {
        m_table->setColumnWidth(int(keywordColumn), keywordColumnWidth(keywordColumn));
        if (keywordColumnFixed(keywordColumn)) {
            header->setSectionResizeMode(int(keywordColumn), QHeaderView::Fixed);
        }
    }
    m_table->viewport()->installEventFilter(this);
    // A large run is scrolled at once: the first scroll is not left to wait for the display.
    ScrollWarmup::once(*m_table);
    m_table->sortByColumn(int(m_sortColumn), m_sortOrder);
    m_table->installEventFilter(this);
    m_seenSelection = m_context.window.keywordSelection();

    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        const int kept = keywordColumnClampedWidth(KeywordColumn(section), width);
        if (kept != width) {
            m_table->horizontalHeader()->resizeSection(section, kept);
            return;
        }
        if (KeywordColumn(section) == KeywordColumn::search && !m_fittingColumns) {
            fillWithTrend();
        }
    });
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) {
                // A click on a heading that does not sort leaves the sort the user chose.
                if (!keywordColumnSortable(KeywordColumn(section))) {
                    m_table->sortByColumn(int(m_sortColumn), m_sortOrder);
                    return;
                }
                m_sortColumn = KeywordColumn(section);
                m_sortOrder = order;
            });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KeywordsListView::mirrorSelection);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        if (QMenu* menu = rowMenu(targetsAt(point))) {
            menu->popup(m_table->viewport()->mapToGlobal(point));
        }
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        inspect(targetsAt(m_table->visualRect(index).center()));
    });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &KeywordsListView::updateSpans);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &KeywordsListView::updateSpans);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &KeywordsListView::updateSpans);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &KeywordsListView::updateSpans);

    AppServices& services = m_context.services;
    m_later = new NextTurn(this, &KeywordsListView::refresh);
    m_afterLines = new NextTurn(this);
    // A sort by a store's figure reads the figures of a large run on a worker.
    m_model->setNumbersAside([this](const QList<KeywordRow>& rows, KeywordColumn column) {
        AnalysisSession& analysis = m_context.services.analysis();
        const KeywordStores stores{analysis.ranks(), analysis.searchTops(), analysis.popularity(),
                                   analysis.appInfo(), m_difficulties.get()};
        KeywordStoreCopy copy = KeywordStoreCopy::of(stores, m_app->appId(), m_run->storefront());
        if (m_keys && rows.constData() == m_rows->rows().constData()) {
            copy.keys = m_keys->all();
        }
        return numbersAside(QPointer<KeywordsListView>(this), rows, std::move(copy), column);
    });
    connect(m_afterLines, &NextTurn::due, this, [this] {
        startDifficulties();
        askForTopApps();
    });
    // The table follows the run's rows, not the whole store: a tick changes one kept row.
    m_rows = RunRows::of(m_run);
    m_later->follow(*m_rows);
    m_later->followStores(services.analysis());
    m_context.window.onChangeOf(WindowModel::KeywordSelection | WindowModel::Filter, this,
                               [this] { followWindow(); });
    refresh();
    followWindow();
}

KeywordsListView::~KeywordsListView() {
    m_lookups.cancel();
}

void KeywordsListView::refresh() {
    logRefresh(*this);
    AnalysisSession& session = m_context.services.analysis();
    const QString storefront = m_run->storefront();
    const QString code = storefront.toLower();
    KeywordFillProgress progress;
    if (session.popularity().filling().contains(code)) {
        progress.popularity = session.popularity().filling().value(code);
    }
    if (session.searchTops().filling().contains(code)) {
        progress.topResults = session.searchTops().filling().value(code);
    }
    m_model->setFillProgress(progress);
    const QList<KeywordRow>& rows = m_rows->rows();
    // The kept rows are shared with the model until they change.
    if (rows.constData() == m_model->rows().constData() && rows.size() == m_model->rows().size()) {
        m_model->refreshLines();
        startDifficulties();
        askForTopApps();
        return;
    }
    const bool reset = rows.size() != m_model->rows().size();
    // A line is joined with the stores only when the table shows it or sorts by its figures;
    // what that leaves to do (difficulties, the facts of the apps shown first) follows at the
    // next turn.
    const KeywordStores stores{session.ranks(), session.searchTops(), session.popularity(),
                               session.appInfo(), m_difficulties.get()};
    // Each row's keys in the stores are made once for these rows, on a worker while the user
    // looks at the table, not at every sort or redraw.
    auto keys = std::make_shared<KeywordSearchKeyTable>(rows.size(), storefront);
    m_keys = keys;
    const KeywordTableModel::FigureReader figures =
        [this, stores, keys, appId = m_app->appId(),
         storefront](const KeywordRow& row, qsizetype index, std::optional<KeywordColumn> only) {
            KeywordLine line = KeywordLine::figures(row, keys->at(row, index), appId, storefront,
                                                    stores, only);
            for (const KeywordTopApp& top : line.topApps) {
                m_wantedApps.append(top.id);
            }
            m_afterLines->request();
            return line;
        };
    m_model->setRows(rows, figures);
    // A sort by a store's figure waits for the keys rather than making them here.
    m_model->setFiguresReady(false);
    fireAndForget(makeKeys(QPointer<KeywordsListView>(this), keys, rows, ++m_keysMade));
    fireAndForget(orderTexts(QPointer<KeywordsListView>(this), m_model->rows()));
    m_delegate->observeTicks(m_model->rows(), m_context.services.motion().reduced());
    if (reset) {
        applyWindowSelection();
        showNoResults();
    }
    if (isVisible()) {
        queueLookups();
    }
}

QCoro::Task<void> KeywordsListView::makeKeys(QPointer<KeywordsListView> view,
                                             std::shared_ptr<KeywordSearchKeyTable> keys,
                                             QList<KeywordRow> rows, quint64 made) {
    const std::weak_ptr<KeywordSearchKeyTable> table = keys;
    keys.reset();
    co_await KeywordSearchKeyTable::fillAside(table, std::move(rows),
                                              view->m_context.services.analysis().searchTops());
    // Only the keys of the rows shown now free the sorts held for them.
    if (!view.isNull() && view->m_keysMade == made) {
        view->m_model->setFiguresReady(true);
    }
}

QCoro::Task<QList<double>> KeywordsListView::numbersAside(QPointer<KeywordsListView> view,
                                                          QList<KeywordRow> rows,
                                                          KeywordStoreCopy copy,
                                                          KeywordColumn column) {
    struct Read {
        QList<double> numbers;
        KeywordDifficultyMemo difficulties;
    };
    QFuture<Read> reading = QtConcurrent::run(
        workerPool(), [rows = std::move(rows), copy = std::move(copy), column]() mutable {
            Read read;
            read.numbers = copy.sortNumbers(rows, column);
            // The copy's remembered difficulties are let go here, not on the window's thread.
            copy.difficulties.take({});
            read.difficulties = std::move(copy.difficulties);
            return read;
        });
    Read read = co_await reading;
    if (!view.isNull()) {
        view->m_difficulties->wantAsFoundBy(std::move(read.difficulties));
        view->m_afterLines->request();
    }
    co_return std::move(read.numbers);
}

QCoro::Task<void> KeywordsListView::orderTexts(QPointer<KeywordsListView> view,
                                               QList<KeywordRow> rows) {
    // Started outside the await: a lambda made inside a co_await expression is not safe with
    // every compiler the program supports.
    QFuture<QList<double>> ordering =
        QtConcurrent::run(workerPool(), [rows] { return KeywordTableModel::searchOrder(rows); });
    QList<double> order = co_await ordering;
    if (!view.isNull()) {
        view->m_model->takeSortNumbers(KeywordColumn::search, rows, std::move(order));
    }
}

void KeywordsListView::askForTopApps() {
    // The store's answers come from the network, never in time for the table's first picture:
    // the asks wait until the window has drawn its screen whole, so that loading the network
    // library and opening a connection here take nothing from that picture.
    if (!m_screenDrawn) {
        if (!m_awaitingScreen && !m_wantedApps.isEmpty()) {
            m_awaitingScreen = true;
            auto* screenDrawn = new AfterFirstPaint(window(), AfterFirstPaint::Until::screenWhole);
            connect(screenDrawn, &AfterFirstPaint::firstPaintPassed, this, [this] {
                m_screenDrawn = true;
                askForTopApps();
            });
        }
        return;
    }
    QStringList wanted;
    for (const QString& id : std::as_const(m_wantedApps)) {
        if (!m_requestedApps.contains(id)) {
            m_requestedApps.insert(id);
            wanted.append(id);
        }
    }
    m_wantedApps.clear();
    if (!wanted.isEmpty()) {
        m_context.services.analysis().appInfo().request(wanted, m_run->storefront());
    }
}

void KeywordsListView::startDifficulties() {
    if (m_workingOut) {
        return;
    }
    QList<KeywordDifficultyMemo::Wanted> wanted = m_difficulties->takeWanted();
    if (wanted.isEmpty()) {
        return;
    }
    m_workingOut = true;
    const SearchTopStore& tops = m_context.services.analysis().searchTops();
    fireAndForget(workOutDifficulties(QPointer<KeywordsListView>(this), std::move(wanted),
                                      tops.tops(), tops.aims(), m_difficulties->entries()));
}

QCoro::Task<void> KeywordsListView::workOutDifficulties(
    QPointer<KeywordsListView> view, QList<KeywordDifficultyMemo::Wanted> wanted,
    QHash<QString, SearchTop> tops, QHash<QString, SearchTopStore::AimTable> aims,
    KeywordDifficultyMemo::Entries known) {
    // The copies share the store's tables until the store changes them; the worker only reads
    // them, and gathers each search's inputs there rather than on this thread. It also adds the
    // results to a copy of the memo, which nothing else changes while a batch is worked out,
    // so that thousands of them are not stored here.
    const std::function<KeywordDifficultyMemo::Entries()> work = [wanted, tops, aims, known] {
        return KeywordDifficultyMemo::withResults(
            known, KeywordDifficultyMemo::workOut(KeywordDifficultyMemo::jobs(wanted, tops, aims)));
    };
    QFuture<KeywordDifficultyMemo::Entries> working = QtConcurrent::run(workerPool(), work);
    KeywordDifficultyMemo::Entries entries = co_await working;
    if (view.isNull()) {
        co_return;
    }
    view->m_workingOut = false;
    view->m_difficulties->take(std::move(entries));
    view->m_later->request();
}

void KeywordsListView::followWindow() {
    logRefresh(*this);
    // A selection made anywhere (the table, the add sheet, a command) opens the inspector;
    // emptying it leaves the inspector as it is.
    const QSet<QUuid> selection = m_context.window.keywordSelection();
    if (selection != m_seenSelection) {
        m_seenSelection = selection;
        if (!selection.isEmpty()) {
            m_context.window.setShowInspector(true);
        }
    }
    m_proxy->setFilterText(m_context.window.filter());
    applyWindowSelection();
    showNoResults();
}

void KeywordsListView::showNoResults() {
    const QString filter = m_proxy->filterText();
    if (m_proxy->rowCount() > 0 || filter.isEmpty()) {
        discardWidget(m_noResults);
        m_noResults.clear();
        m_noResultsFilter.clear();
        return;
    }
    if (m_noResults.isNull() || m_noResultsFilter != filter) {
        discardWidget(m_noResults);
        m_noResults = new InspectorEmptyState(
            noResultsTitle(filter),
            QStringLiteral("Check the spelling or try a new search."),
            QStringLiteral("magnifyingglass"), m_table);
        m_noResultsFilter = filter;
    }
    m_noResults->setGeometry(m_table->viewport()->geometry());
    m_noResults->show();
    m_noResults->raise();
}

void KeywordsListView::updateSpans() {
    // Only the few group headers span; finding them through the model keeps this independent
    // of the number of lines.
    m_table->clearSpans();
    for (const int sourceRow : m_model->headerRows()) {
        const QModelIndex header = m_proxy->mapFromSource(m_model->index(sourceRow, 0));
        if (header.isValid()) {
            m_table->setSpan(header.row(), int(KeywordColumn::search), 1,
                             int(allKeywordColumns.size()) - int(KeywordColumn::search));
        }
    }
}

void KeywordsListView::mirrorSelection() {
    if (m_syncingSelection) {
        return;
    }
    QSet<QUuid> ids;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        const QVariant id = index.data(KeywordTableModel::IdRole);
        if (id.isValid()) {
            ids.insert(id.toUuid());
        }
    }
    m_context.window.setKeywordSelection(ids);
    if (!ids.isEmpty()) {
        m_context.window.setShowInspector(true);
    }
}

void KeywordsListView::applyWindowSelection() {
    const QSet<QUuid> wanted = m_context.window.keywordSelection();
    QSet<QUuid> shown;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        shown.insert(index.data(KeywordTableModel::IdRole).toUuid());
    }
    if (shown == wanted) {
        return;
    }
    QItemSelection selection;
    for (const QUuid& id : wanted) {
        const int sourceRow = m_model->rowOf(id);
        if (sourceRow < 0) {
            continue;
        }
        const QModelIndex index = m_proxy->mapFromSource(m_model->index(sourceRow, 0));
        if (index.isValid()) {
            selection.select(index, index.siblingAtColumn(m_proxy->columnCount() - 1));
        }
    }
    m_syncingSelection = true;
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    m_syncingSelection = false;
}

QPoint KeywordsListView::selectionAnchor() const {
    const QModelIndex current = m_table->currentIndex();
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    QModelIndex line = current;
    if (!current.isValid() || !m_table->selectionModel()->isRowSelected(current.row())) {
        line = selected.isEmpty() ? QModelIndex() : selected.first();
    }
    if (!line.isValid()) {
        return m_table->viewport()->rect().center();
    }
    const QRect cell = m_table->visualRect(line.siblingAtColumn(int(KeywordColumn::search)));
    return cell.bottomLeft();
}

QSet<QUuid> KeywordsListView::targetsAt(const QPoint& point) const {
    const QModelIndex index = m_table->indexAt(point);
    const QVariant id = index.data(KeywordTableModel::IdRole);
    if (!index.isValid() || !id.isValid()) {
        return {};
    }
    const QSet<QUuid> selection = m_context.window.keywordSelection();
    if (selection.contains(id.toUuid())) {
        return selectionHere();
    }
    return {id.toUuid()};
}

QSet<QUuid> KeywordsListView::selectionHere() const {
    return KeywordActions::targetsIn(m_rows->rows(), m_context.window.keywordSelection());
}

void KeywordsListView::setTicks(const QSet<QUuid>& ids, bool ticked) {
    KeywordActions::setTicks(*m_run, ids, ticked);
}

void KeywordsListView::copy(const QSet<QUuid>& ids) {
    copyToPasteboard(KeywordActions::copiedText(m_rows->rows(), ids));
}

void KeywordsListView::track(const QSet<QUuid>& ids) {
    m_context.services.analysis().addToRankings(
        KeywordActions::targetTexts(m_rows->rows(), ids), m_app, m_run->storefront());
}

void KeywordsListView::inspect(const QSet<QUuid>& ids) {
    if (ids.isEmpty()) {
        return;
    }
    m_context.window.setKeywordSelection(ids);
    m_context.window.setShowInspector(true);
}

QMenu* KeywordsListView::rowMenu(const QSet<QUuid>& ids) {
    if (ids.isEmpty()) {
        return nullptr;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const qsizetype n = ids.size();
    const KeywordActions::TickChoices choices = KeywordActions::tickChoices(*m_run, ids);
    if (choices.tick) {
        QAction* tick = menu->addAction(KeywordActions::tickLabel(n), this,
                                        [this, ids] { setTicks(ids, true); });
        tick->setShortcut(Qt::Key_Space);
    }
    if (choices.untick) {
        QAction* untick = menu->addAction(KeywordActions::untickLabel(n), this,
                                          [this, ids] { setTicks(ids, false); });
        untick->setShortcut(Qt::Key_Space);
    }
    menu->addSeparator();
    menu->addAction(KeywordActions::copyLabel(n), this, [this, ids] { copy(ids); })
        ->setShortcut(QKeySequence::Copy);
    menu->addAction(KeywordActions::trackLabel(n), this, [this, ids] { track(ids); });
    menu->addSeparator();
    menu->addAction(KeywordActions::deleteLabel(n), this, [this, ids] { askToDelete(ids); })
        ->setShortcut(Qt::Key_Delete);
    return menu;
}

void KeywordsListView::askToDelete(const QSet<QUuid>& ids) {
    if (ids.isEmpty() || m_pendingDelete) {
        return;
    }
    m_pendingDelete = ids;
    // The search named in the question is outside text: the sheet never reads it as markup.
    auto* box = AlertSheet::confirmation(
        KeywordActions::deleteTitle(m_rows->rows(), ids),
        KeywordActions::deleteMessage(ids.size(), m_run->storefront()), QStringLiteral("Delete"),
        true, this);
    connect(box, &QDialog::finished, this, [this, box] {
        if (box->confirmed()) {
            confirmDelete();
        }
        m_pendingDelete.reset();
    });
    box->open();
}

void KeywordsListView::confirmDelete() {
    if (!m_pendingDelete) {
        return;
    }
    const QSet<QUuid> ids = *m_pendingDelete;
    m_context.window.setKeywordSelection(m_context.window.keywordSelection() - ids);
    m_context.services.analysis().deleteSearches(ids, m_run, m_app);
}

bool KeywordsListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::PaletteChange) {
        // The tuner resolves the table's colours once; a new appearance needs them again. It
        // sets a palette only when the colours differ, so this settles after one round.
        TableTuner{KeywordTableDelegate::rowHeight, false, false}.apply(*m_table);
    }
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
    }
    if (watched == m_table && event->type() == QEvent::Resize && !m_noResults.isNull()) {
        m_noResults->setGeometry(m_table->viewport()->geometry());
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QSet<QUuid> selection = selectionHere();
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (selection.isEmpty()) {
                return false;
            }
            KeywordActions::toggleTicks(*m_run, selection);
            return true;
        }
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
            key->modifiers() == Qt::NoModifier) {
            askToDelete(selection);
            return true;
        }
        // The menu key (or Shift-F10) opens the row menu on the selection, beside its line, so
        // that every command, Track in Rankings among them, has a keyboard path.
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            if (QMenu* menu = rowMenu(selection)) {
                menu->popup(m_table->viewport()->mapToGlobal(selectionAnchor()));
            }
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            const QString text = KeywordActions::copiedText(m_rows->rows(), selection);
            if (!text.isEmpty()) {
                QGuiApplication::clipboard()->setText(text);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeywordsListView::fitColumns() {
    QHeaderView* header = m_table->horizontalHeader();
    // A column is never narrower than its heading with the sort mark, in the font shown.
    auto least = keywordColumnLeastWidths();
    for (const KeywordColumn column : allKeywordColumns) {
        least[size_t(column)] = std::max(least[size_t(column)], header->sectionSizeHint(int(column)));
    }
    const auto widths = keywordColumnWidths(m_table->viewport()->width(), least);
    m_fittingColumns = true;
    for (const KeywordColumn column : allKeywordColumns) {
        if (header->sectionSize(int(column)) != widths[size_t(column)]) {
            header->resizeSection(int(column), widths[size_t(column)]);
        }
    }
    m_fittingColumns = false;
}

void KeywordsListView::fillWithTrend() {
    // A search column dragged wider or narrower leaves the trend what remains of the width.
    QHeaderView* header = m_table->horizontalHeader();
    int others = 0;
    for (const KeywordColumn column : allKeywordColumns) {
        if (column != KeywordColumn::trend) {
            others += header->sectionSize(int(column));
        }
    }
    const int trend = std::max(keywordColumnMinimumWidth(KeywordColumn::trend),
                               m_table->viewport()->width() - others);
    m_fittingColumns = true;
    header->resizeSection(int(KeywordColumn::trend), trend);
    m_fittingColumns = false;
}

void KeywordsListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's toast scales only when the user has not asked for reduced motion.
    if (ToastCenter* toasts = ToastCenter::of(this)) {
        toasts->setMotionPreference(&m_context.services.motion());
    }
    m_context.services.analysis().ranks().load(m_app->appId());
    queueLookups();
}

void KeywordsListView::queueLookups() {
    // The lookups start at the next turn, so that the turn that shows the table or files its
    // rows does not also list thousands of searches for the stores.
    if (m_lookupsDue) {
        return;
    }
    m_lookupsDue = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_lookupsDue) {
            return;
        }
        m_lookupsDue = false;
        startLookups();
        if (m_fillsRunning == 0) {
            emit lookupsSettled();
        }
    });
}

void KeywordsListView::hideEvent(QHideEvent* event) {
    stopLookups();
    QWidget::hideEvent(event);
}

void KeywordsListView::stopLookups() {
    m_lookupsDue = false;
    m_lookups.cancel();
    m_lookupKey.clear();
}

void KeywordsListView::startLookups() {
    const QString key = m_app->appId() + u'|' + m_run->storefront() + u'|' +
                        QString::number(m_model->rows().size());
    if (key == m_lookupKey) {
        return;
    }
    // A new row count restarts the fill; what the stores already hold stays.
    m_lookups.cancel();
    m_lookups = CancellationToken();
    m_lookupKey = key;
    fireAndForget(fillRun(QPointer<KeywordsListView>(this), m_app->appId(), m_run->storefront(),
                          m_model->rows(), m_lookups));
}

QCoro::Task<void> KeywordsListView::fillRun(QPointer<KeywordsListView> view, QString appId,
                                            QString storefront, QList<KeywordRow> rows,
                                            CancellationToken token) {
    if (view.isNull()) {
        co_return;
    }
    ++view->m_fillsRunning;
    const ScopeExit settle([view] {
        if (!view.isNull() && --view->m_fillsRunning == 0) {
            emit view->lookupsSettled();
        }
    });
    // A large run's thousands of searches are listed for the stores on a worker.
    QFuture<QStringList> listing =
        QtConcurrent::run(workerPool(), [rows] { return keywordLookupTerms(rows); });
    const QStringList terms = co_await listing;
    // The rows are not held for the minutes the fills may last.
    rows = QList<KeywordRow>();
    if (view.isNull() || token.isCancelled()) {
        co_return;
    }
    // The session outlives every view; a service found unreachable ends its half of the fill.
    QCoro::Task<void> filling =
        view->m_context.services.analysis().fillFigures(appId, storefront, terms, true, token);
    co_await std::move(filling);
}

} // namespace vantora
