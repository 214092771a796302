/*
 * Shows an exploration's searches in a table with custom-painted cells, a bar for the kept
 * searches and a message when there are no rows. Data comes in through setState, which refills the
 * model, restores the selection, fits the columns and updates the bar and message. Sorting and
 * following go out as signals, while keeping is written straight to the exploration. The selection
 * is mirrored with the window in both directions, and m_syncing stops one direction from setting
 * off the other. Searches are identified by their text throughout, so a selection survives rows
 * being reordered or reset.
 */
#include "ui/explore/ExploreTable.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "platform/MotionPreference.h"
#include "model/Exploration.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "ui/domain/IconCache.h"
#include "ui/explore/ExploreTexts.h"
#include "ui/explore/KeptBar.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/WidgetDiscard.h"
#include "ui/kit/Palette.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/TableTuner.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/TickPop.h"
#include "ui/kit/ToastCenter.h"
#include "ui/kit/TopAppsStack.h"
#include "ui/domain/RankPosition.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

// Draws a cell widget in place: the table paints many rows, so its rank and icon cells are
// stamped from throwaway widgets rather than kept as one live widget per row.
void exploreTableStamp(QWidget& cell, QPainter* painter, const QStyleOptionViewItem& option) {
    // Every colour is set outright: an unparented widget would otherwise take the roles the
    // view only inherited from the application, and draw in the wrong appearance.
    QPalette colours = option.palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourGroup = QPalette::ColorGroup(group);
            const auto colourRole = QPalette::ColorRole(role);
            // Writing a colour back over itself is not idle: setColor marks the role as set, and
            // Qt fills only unset roles from inherited palettes.
            colours.setColor(colourGroup, colourRole, option.palette.color(colourGroup, colourRole));
        }
    }
    cell.setPalette(colours);
    cell.setFont(option.font);
    // Leaves 8 pixels free on each side and never goes below zero. A column 72 wide gives the cell
    // at most 56; a smaller size hint is kept as it is.
    const QSize size(std::max(0, option.rect.width() - 16), option.rect.height());
    cell.resize(cell.sizeHint().boundedTo(size));
    if (cell.layout()) {
        // Never shown, the cell lays out its children only when asked.
        cell.layout()->activate();
    }
    // Centres the cell in the row's height: a cell 20 high in a row of 36 starts 8 pixels down.
    const QPoint at(option.rect.left() + 8, option.rect.top() + (option.rect.height() - cell.height()) / 2);
    // Drawn into its own image first: a widget painting straight into the view's painter
    // while the view paints leaves nothing behind.
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The image is sized in device pixels and then told its ratio, so it stays sharp and is still
    // drawn at its logical size. At a ratio of 2, a 56 by 20 cell gets an image of 112 by 40.
    QPixmap image(cell.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the image clear around the content, so a
    // selection colour painted earlier shows through.
    cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->drawPixmap(at, image);
}

// Paints the gauges, ranks and first apps of each search; everything else is plain text.
class ExploreTableDelegate : public TableCellDelegate {
public:
    ExploreTableDelegate(ExploreTableModel* model, const AppInfoStore& infos, IconCache* icons,
                         QObject* parent)
        : TableCellDelegate(36, false, parent)
        , m_model(model)
        , m_infos(infos)
        , m_icons(icons) {}

    // Picks the painting by column. Gauge columns let the base class paint first and draw over it;
    // the keep, search, rank and top columns paint just the selection and then their own content;
    // what is left goes to the base class as text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const ExploreTableModel::Column column = m_model->columnAt(index.column());
        const auto& state = m_model->state();
        // The row is checked against the lines before it is used as an index, so a paint for a row
        // past their end draws nothing.
        if (index.row() >= state.lines.size()) {
            return;
        }
        const ExploreLine& line = state.lines[index.row()];
        if (column == ExploreTableModel::Column::popularity ||
            column == ExploreTableModel::Column::difficulty) {
            TableCellDelegate::paint(painter, option, index);
            const bool popularity = column == ExploreTableModel::Column::popularity;
            // A gauge counts as filling only while its own kind of data is being fetched and this
            // row still lacks it. Popularity goes by missing evidence, not by a missing score, so
            // a row whose evidence has arrived no longer shows as waiting.
            const ScoreGaugeSpec spec =
                popularity ? popularityGauge(line.popularity,
                                             !line.evidence && state.popularityFilling.has_value(), 56)
                           : difficultyGauge(line.difficulty,
                                             !line.difficulty && state.topsFilling.has_value(), 56);
            // Starts 8 pixels in, like the stamped cells, and is 18 high, so going up 9 from the
            // row's middle centres it.
            const QRectF box(option.rect.left() + 8, option.rect.center().y() - 9, 100, 18);
            painter->save();
            ScoreGauge::paint(*painter, box, spec, option.palette, option.font, shimmer());
            painter->restore();
            return;
        }
        if (column == ExploreTableModel::Column::keep) {
            paintBackground(painter, option, index);
            paintKeep(painter, option, line);
            return;
        }
        if (column == ExploreTableModel::Column::search) {
            paintBackground(painter, option, index);
            const QRect cell = option.rect.adjusted(8, 0, -8, 0);
            painter->save();
            painter->setFont(pixelFont(option.font, 13, QFont::Medium));
            painter->setPen(Palette::textPrimary().resolve(option.palette));
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(line.search.text, Qt::ElideRight,
                                                                cell.width()));
            painter->restore();
            return;
        }
        if (column == ExploreTableModel::Column::rank || column == ExploreTableModel::Column::ownRank) {
            paintBackground(painter, option, index);
            const bool own = column == ExploreTableModel::Column::ownRank;
            RankPosition cell(own ? line.ownRank : line.search.rank,
                              own ? state.comparedName.has_value() : true, 0);
            exploreTableStamp(cell, painter, option);
            return;
        }
        if (column == ExploreTableModel::Column::top) {
            paintBackground(painter, option, index);
            const QList<TopAppsStack::App> apps = ExploreTable::topApps(line, m_infos.infos());
            // A row that already has its top results is not shown as filling, even while other
            // rows are still being fetched.
            const bool filling = !line.top && state.topsFilling.has_value();
            if (TopAppsStack::showsPlaceholders(apps, filling)) {
                TopAppsStack::paintPlaceholders(*painter, option.rect.adjusted(8, 0, -8, 0),
                                                option.palette, shimmer());
                return;
            }
            // The lambda gets its own QPointer copy, which turns null if the cache is destroyed;
            // the cell then receives an empty pixmap.
            const QPointer<IconCache> icons = m_icons;
            TopAppsStack cell(apps, std::nullopt, filling,
                              [icons](const QString& address) {
                                  return icons ? icons->pixmap(address) : QPixmap();
                              });
            exploreTableStamp(cell, painter, option);
            return;
        }
        // The option is const and shared with the view, so the softer text colour is set on a
        // copy.
        QStyleOptionViewItem styled = option;
        if (column == ExploreTableModel::Column::foundIn) {
            styled.palette.setColor(QPalette::Text, Palette::textSecondary().resolve(option.palette));
        }
        TableCellDelegate::paint(painter, styled, index);
    }

    void setTickPop(TickPop* pop) { m_tickPop = pop; }

private:
    // The keep box centred in its narrow column, popping as the row is kept or let go.
    void paintKeep(QPainter* painter, const QStyleOptionViewItem& option, const ExploreLine& line) const {
        // The pop is looked up by the search's text rather than by row, so it stays with its
        // search when rows move. Without a TickPop the box is drawn at full size.
        paintTickBox(*painter, option, line.kept, m_tickPop ? m_tickPop->scale(line.search.text) : 1.0);
    }

    // The row's selection without the model's text, which the stamped cell replaces.
    static void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex&) {
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, Palette::accentSelection().resolve(option.palette));
        }
    }

    // The model and the info store are held without any guard and must outlive the delegate; the
    // two QPointers below turn null if their objects go first.
    ExploreTableModel* m_model;
    const AppInfoStore& m_infos;
    QPointer<IconCache> m_icons;
    QPointer<TickPop> m_tickPop;
};

} // namespace

ExploreTable::ExploreTable(ScreenContext context, std::shared_ptr<Exploration> exploration,
                           QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_exploration(std::move(exploration))
    , m_view(new QTableView)
    , m_model(new ExploreTableModel(this))
    , m_bar(new ContentSlot) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    auto* barHolder = new QWidget;
    auto* barMargin = new QVBoxLayout(barHolder);
    barMargin->setContentsMargins(12, 12, 12, 12);
    barMargin->addWidget(m_bar);
    column->addWidget(barHolder);

    m_view->setModel(m_model);
    TableTuner{36, false, false}.apply(*m_view);
    // After the tuner, whose plain cell painter this one extends with gauges and icons.
    auto* icons = new IconCache(context.services.artwork(), this);
    // Cells are painted rather than live, so an icon that arrives late appears only when the
    // viewport is painted again.
    connect(icons, &IconCache::arrived, m_view->viewport(), qOverload<>(&QWidget::update));
    auto* delegate = new ExploreTableDelegate(m_model, context.services.analysis().appInfo(), icons, m_view);
    delegate->shimmerIn(*m_view, &context.services.motion());
    m_tickPop = new TickPop(m_view->viewport());
    delegate->setTickPop(m_tickPop);
    m_view->setItemDelegate(delegate);
    m_view->setFont(pixelFont(m_view->font(), 13, QFont::Normal));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionsClickable(true);
    // Two objects are watched because key presses are handled on the view itself, while resizes
    // are taken from its viewport, whose width the columns must fill.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->setMinimumSectionSize(40);
    m_view->setAccessibleName(QStringLiteral("Searches"));

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A column without a sort key gives nothing here, and clicking its header does nothing.
        if (const auto key = ExploreTableModel::sortKey(m_model->columnAt(section))) {
            sortBy(*key);
        }
    });
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (m_model->columnAt(index.column()) == ExploreTableModel::Column::keep) {
            // The click asks for the opposite of what the row shows. setKept compares that with
            // the exploration itself, so a row that is behind causes no second change.
            const ExploreLine& line = m_model->state().lines[index.row()];
            setKept({line.search.text}, !line.kept);
        }
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        QSet<QString> rows;
        for (const QModelIndex& row : m_view->selectionModel()->selectedRows()) {
            rows.insert(m_model->state().lines.value(row.row()).search.text);
        }
        // The selected rows are written to the window before the inspector is shown, so that it
        // opens on them.
        m_context.window.setExploreSelection(rows);
        m_context.window.setShowInspector(true);
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_view->indexAt(at);
        if (!index.isValid()) {
            return;
        }
        QMenu* menu = buildMenu(rowsFor(index.row()));
        // popup returns at once, so the menu cannot live on the stack; this attribute frees it
        // when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_view->viewport()->mapToGlobal(at));
    });
    context.window.onChangeOf(WindowModel::ExploreSelection, this,
                              [this] { pullSelectionFromWindow(); });
}

ExploreTable::~ExploreTable() {
    // The view's selection is torn down with it; that is no choice of the user's to mirror.
    m_view->selectionModel()->disconnect(this);
    // Cut here because QObject's own destructor would drop the connection only after this class's
    // members are gone.
    m_context.window.disconnect(this);
}

QList<TopAppsStack::App> ExploreTable::topApps(const ExploreLine& line,
                                               const QHash<QString, AppInfo>& infos) {
    QList<TopAppsStack::App> apps;
    if (!line.top) {
        return apps;
    }
    // Takes at most five apps, or fewer when the search returned fewer. The bound is given as
    // qsizetype so that both sides of min have one type.
    for (qsizetype index = 0; index < std::min<qsizetype>(5, line.top->entries.size()); ++index) {
        const auto& entry = line.top->entries[index];
        const auto info = infos.constFind(entry.id);
        // Details from the info store win over the search entry. An app the store does not know
        // keeps the entry's name and has no artwork.
        const bool known = info != infos.cend();
        apps << TopAppsStack::App{entry.id, known ? info->name : entry.name,
                                  known ? info->artworkURL : std::nullopt};
    }
    return apps;
}

namespace {

// The least and the ideal width of a column.
struct ExploreColumnWidth {
    int least;
    int ideal;
};

ExploreColumnWidth exploreColumnWidth(ExploreTableModel::Column column) {
    using Column = ExploreTableModel::Column;
    switch (column) {
    case Column::keep:
        return {40, 40};
    case Column::search:
        return {180, 320};
    case Column::rank:
        return {72, 72};
    case Column::ownRank:
        return {72, 96};
    case Column::popularity:
    case Column::difficulty:
        return {124, 124};
    case Column::top:
        return {152, 152};
    case Column::foundIn:
        return {110, 120};
    }
    return {100, 100};
}

// A frame of a pixel each side and a vertical scroll bar.
constexpr int exploreTableChrome = 20;

} // namespace

// Gives the search column whatever the others leave over. With all eight columns the other seven
// ideally take 728. At 1000 available, search gets 272. At 900 it would get 172, so ownRank drops
// from 96 to 88 and search has its least 180.
QList<int> ExploreTable::columnWidths(const QList<ExploreTableModel::Column>& columns,
                                      int available) {
    using Column = ExploreTableModel::Column;
    QList<int> widths;
    int taken = 0;
    for (const Column column : columns) {
        // Search counts as 0 at first, so taken holds only what the other columns use.
        widths.append(column == Column::search ? 0 : exploreColumnWidth(column).ideal);
        taken += widths.last();
    }
    const int searchAt = int(columns.indexOf(Column::search));
    if (searchAt < 0) {
        return widths;
    }
    const int searchLeast = exploreColumnWidth(Column::search).least;
    // Short of room, the columns with spare room give it up before the search text shrinks
    // below its least width.
    for (qsizetype index = 0; index < columns.size() && available - taken < searchLeast; ++index) {
        if (index == searchAt) {
            continue;
        }
        const int spare = widths[index] - exploreColumnWidth(columns[index]).least;
        // Takes no more than is still missing and no more than the column can spare; a column
        // whose least equals its ideal gives nothing. Columns are asked from left to right, and
        // the loop ends once search has its least width.
        const int given = std::clamp(searchLeast - (available - taken), 0, spare);
        widths[index] -= given;
        taken -= given;
    }
    // When all the spare room is used up, search still keeps 180 and the total exceeds the
    // available width. At 850 with all eight columns the widths add up to 874.
    widths[searchAt] = std::max(searchLeast, available - taken);
    return widths;
}

// Sums the least widths plus the frame and scroll bar: 874 + 20 = 894 for a ranking, and 730 + 20
// = 750 without the two rank columns. The columns are listed by hand, so a new one has to be added
// here as well as in exploreColumnWidth.
int ExploreTable::narrowest(bool ranked) {
    using Column = ExploreTableModel::Column;
    int width = exploreTableChrome;
    for (const Column column : {Column::keep, Column::search, Column::rank, Column::ownRank,
                                Column::popularity, Column::difficulty, Column::top,
                                Column::foundIn}) {
        if (ranked || (column != Column::rank && column != Column::ownRank)) {
            width += exploreColumnWidth(column).least;
        }
    }
    return width;
}

void ExploreTable::fitColumns() {
    // The viewport's width already leaves out the frame and any visible scroll bar, so nothing
    // more is subtracted.
    const QList<int> widths = columnWidths(m_model->columns(), m_view->viewport()->width());
    for (int section = 0; section < widths.size(); ++section) {
        m_view->setColumnWidth(section, widths[section]);
    }
}

void ExploreTable::setState(State state) {
    m_state = std::move(state);
    // Resetting the model empties the view's selection. While this is set, that change is not
    // passed on, so the window's selection is kept for restoring below.
    m_syncing = true;
    m_model->setState(m_state.table);
    m_tickPop->setReduceMotion(m_context.services.motion().reduced());
    for (const ExploreLine& line : m_state.table.lines) {
        m_tickPop->observe(line.search.text, line.kept);
    }
    // The selection model is new after every reset; mirror it again.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ExploreTable::pushSelectionToWindow, Qt::UniqueConnection);
    // Has to be cleared before the pull, which returns without doing anything while it is set.
    m_syncing = false;
    pullSelectionFromWindow();

    fitColumns();

    if (m_state.keptSearches.isEmpty()) {
        m_bar->setContent(nullptr);
        // The holder is hidden along with its content because its margins of 12 above and below
        // would otherwise leave an empty strip under the table.
        m_bar->parentWidget()->hide();
    } else {
        auto* bar = new KeptBar(m_state.keptSearches, m_state.followTitle);
        // The kept searches are captured by value, so the request carries exactly those this bar
        // was built with, even if m_state has changed since.
        connect(bar, &KeptBar::followRequested, this, [this, kept = m_state.keptSearches] {
            emit followRequested(QSet<QString>(kept.cbegin(), kept.cend()));
        });
        m_bar->setContent(bar);
        m_bar->parentWidget()->show();
    }
    // The empty message applies only when there are no lines, whatever the state supplies.
    const std::optional<State::Empty> empty =
        m_state.table.lines.isEmpty() ? m_state.empty : std::nullopt;
    // The message widget is replaced only when its content differs from what is shown, so repeated
    // updates leave it in place.
    if (empty != m_emptyShown) {
        m_emptyShown = empty;
        discardWidget(m_empty);
        // Cleared at once so that the resize handler, which tests m_empty, does not size a widget
        // on its way out.
        m_empty.clear();
        if (empty) {
            m_empty = new InspectorEmptyState(empty->title, empty->message, empty->symbol, m_view->viewport());
            m_empty->setGeometry(m_view->viewport()->rect());
            m_empty->show();
        }
    }
}

// Puts the clicked key first and keeps the other rules as tie-breakers. From popularity
// descending, then order, a click on difficulty gives difficulty ascending, popularity descending,
// order; a second click turns difficulty to descending. Nothing is reordered here: the rules go
// out in sortChanged, and the rows change with a later setState.
void ExploreTable::sortBy(ExploreLine::Key key) {
    QList<ExploreLine::Sort> sort = m_state.sort;
    ExploreLine::Sort first{key, false};
    if (!sort.isEmpty() && sort.first().key == key) {
        first.descending = !sort.first().descending;
    }
    // The key's old rule is removed before the new one goes in front, so a key does not appear
    // twice.
    sort.removeIf([key](const ExploreLine::Sort& rule) { return rule.key == key; });
    sort.prepend(first);
    emit sortChanged(sort);
}

// Decides what a context menu acts on: the whole selection when the clicked row belongs to it,
// otherwise that row alone.
QStringList ExploreTable::rowsFor(int row) const {
    const QStringList selected = selectedInOrder();
    const QString text = m_model->state().lines.value(row).search.text;
    if (selected.contains(text)) {
        return selected;
    }
    return {text};
}

// A mixed set of searches gets both the keep and the stop action. The menu's parent is the table,
// so a caller that does not delete it sooner leaves it alive as long as the table.
QMenu* ExploreTable::buildMenu(const QStringList& texts) {
    auto* menu = new QMenu(this);
    const qsizetype count = texts.size();
    // The exploration is read afresh: the rows may not show a keep made a moment ago yet.
    const QSet<QString> kept = m_exploration->kept();
    bool anyKept = false;
    bool anyLoose = false;
    for (const QString& text : texts) {
        (kept.contains(text) ? anyKept : anyLoose) = true;
    }
    if (anyLoose) {
        QAction* keep = menu->addAction(ExploreTexts::keepTitle(count), menu,
                                        [this, texts] { setKept(texts, true); });
        // Puts the key beside the title. With no menu open, Space on the table is handled in
        // eventFilter instead.
        keep->setShortcut(Qt::Key_Space);
        keep->setShortcutVisibleInContextMenu(true);
    }
    if (anyKept) {
        QAction* stop = menu->addAction(ExploreTexts::stopKeepingTitle(count), menu,
                                        [this, texts] { setKept(texts, false); });
        stop->setShortcut(Qt::Key_Space);
        stop->setShortcutVisibleInContextMenu(true);
    }
    menu->addSeparator();
    QAction* copy = menu->addAction(ExploreTexts::copyTitle(count), menu,
                                    [texts] { copyToPasteboard(texts.join(QLatin1Char('\n'))); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutVisibleInContextMenu(true);
    // Following is offered only when the state supplies a title for it.
    if (m_state.followTitle) {
        menu->addSeparator();
        const QString title = ExploreTexts::addTitle(*m_state.followTitle, count);
        menu->addAction(PlainText::actionTitle(title), menu, [this, texts] {
            emit followRequested(QSet<QString>(texts.cbegin(), texts.cend()));
        });
    }
    return menu;
}

// Handles one search at a time, reading the kept set again on each pass so that it builds on the
// current set and not on an old copy. A search already in the wanted state is skipped, so the
// exploration is not told of changes that are none.
void ExploreTable::setKept(const QStringList& texts, bool keep) {
    for (const QString& text : texts) {
        QSet<QString> kept = m_exploration->kept();
        if (kept.contains(text) == keep) {
            continue;
        }
        if (keep) {
            kept.insert(text);
        } else {
            kept.remove(text);
        }
        m_exploration->setKept(kept);
    }
}

// One loose search is enough to keep them all. With three selected and two kept, the first press
// keeps the third and the next lets all three go.
void ExploreTable::toggleKept(const QStringList& texts) {
    const QSet<QString> kept = m_exploration->kept();
    const bool anyLoose = std::any_of(texts.begin(), texts.end(),
                                      [&kept](const QString& text) { return !kept.contains(text); });
    setKept(texts, anyLoose);
}

// Walks the rows rather than the selection because a QSet has no order. A selected search that has
// no row at present is left out.
QStringList ExploreTable::selectedInOrder() const {
    QStringList texts;
    const QSet<QString> selection = m_context.window.exploreSelection();
    for (const ExploreLine& line : m_model->state().lines) {
        if (selection.contains(line.search.text)) {
            texts << line.search.text;
        }
    }
    return texts;
}

void ExploreTable::copySelected() const {
    const QStringList texts = selectedInOrder();
    // With nothing selected the pasteboard keeps what it had.
    if (!texts.isEmpty()) {
        copyToPasteboard(texts.join(QLatin1Char('\n')));
    }
}

bool ExploreTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const QStringList selected = selectedInOrder();
            if (selected.isEmpty()) {
                // Returning false leaves Space to the view when there is nothing to keep. A press
                // that is handled returns true, so the view does not act on it as well.
                return false;
            }
            toggleKept(selected);
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            copySelected();
            return true;
        }
    }
    // Falls through to the base class afterwards, so the viewport still gets its own resize event.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        if (m_empty) {
            m_empty->setGeometry(m_view->viewport()->rect());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExploreTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The tuner resolves its colours for one appearance; a new one tunes afresh.
        m_view->setPalette(palette());
        TableTuner{36, false, false}.apply(*m_view);
    }
}

// Sends the view's selection to the window as search texts. The window's change notice leads back
// to pullSelectionFromWindow, and m_syncing, set around the write, makes that return early.
void ExploreTable::pushSelectionToWindow() {
    if (m_syncing) {
        return;
    }
    QSet<QString> texts;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows()) {
        texts.insert(m_model->state().lines.value(index.row()).search.text);
    }
    m_syncing = true;
    m_context.window.setExploreSelection(texts);
    m_syncing = false;
}

// Makes the view's selection match the window's. Searches without a row are passed over and stay
// in the window's set, so they can be selected again when their rows return.
void ExploreTable::pullSelectionFromWindow() {
    logRefresh(*this);
    if (m_syncing || !m_view->selectionModel()) {
        return;
    }
    const QSet<QString> wanted = m_context.window.exploreSelection();
    QItemSelection selection;
    const auto& lines = m_model->state().lines;
    for (int row = 0; row < lines.size(); ++row) {
        if (wanted.contains(lines[row].search.text)) {
            // Spans all columns because selectedRows, which the other handlers rely on, reports
            // only rows selected in every column.
            selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
        }
    }
    m_syncing = true;
    // ClearAndSelect swaps the old selection for the new one in a single call; an empty set from
    // the window therefore clears the view.
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

} // namespace vantora
