/*
 * Draws the cells of the keywords table, turns clicks in the tick column into model changes, and
 * tells a pop animation which ticks moved. Painting starts from the view's index, maps it through
 * the proxy to a source row, and goes to the group header code or to a switch on the column. A
 * cell is then drawn straight away, drawn through a cache of pictures found by key, or drawn as
 * loading blocks that follow the table's shimmer. A key has to name what its picture shows, or
 * cells would share a wrong one. Ticks are only followed once a view has been given to watch.
 */
#include "ui/keywords/KeywordTableDelegate.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "ui/domain/IconCache.h"
#include "ui/keywords/KeywordCellTexts.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/keywords/KeywordTableProxy.h"
#include "ui/kit/BarGeometry.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TableShimmer.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/TickPop.h"
#include "ui/kit/TopAppsStack.h"
#include "ui/kit/PlanBits.h"
#include "ui/kit/ChanceLabel.h"
#include "ui/domain/RankPosition.h"
#include "ui/domain/RankTrend.h"

namespace vantora {

namespace {

// The switch names the groups and has no default, so a compiler that warns of unhandled enum
// values can point here when a group is added.
DynamicColor keywordGroupTint(UseIn group) {
    switch (group) {
    case UseIn::title:
        return hueSolid(Hue::accent);
    case UseIn::keywordField:
        return hueSolid(Hue::teal);
    case UseIn::consider:
        return hueSolid(Hue::warning);
    case UseIn::weakFit:
        return hueSolid(Hue::neutral);
    }
    // Reached only by a value outside the named groups; leaving the function without a return
    // would be undefined behaviour.
    return hueSolid(Hue::neutral);
}

// A figure in a stamp's key: the number, or a dash for none.
template <typename Number>
QString keywordStampPart(const std::optional<Number>& value) {
    // A lone dash is never the text of a number, so a missing figure and a figure of 0 get
    // different keys, "-" and "0".
    return value ? QString::number(*value) : QStringLiteral("-");
}

} // namespace

// Both are kept as references, so the model and the proxy must outlive the delegate. The proxy
// must also sort this same model, because rows mapped through it are used to ask the model
// directly.
KeywordTableDelegate::KeywordTableDelegate(const KeywordTableModel& model,
                                           const KeywordTableProxy& proxy, QObject* parent)
    : TableCellDelegate(rowHeight, true, parent)
    , m_model(model)
    , m_proxy(proxy) {}

QSize KeywordTableDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // Only the width follows the content. The height is the same 36 for headers and searches, the
    // figure the base class was given too.
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
}

void KeywordTableDelegate::watchTicks(QWidget* view) {
    // The guarded pointer turns null if the pop was destroyed elsewhere, and deleting null does
    // nothing, so this can be called again for another view.
    delete m_tickPop;
    m_tickPop = new TickPop(view);
}

void KeywordTableDelegate::observeTicks(const QList<KeywordRow>& rows, bool reduceMotion) {
    // Nothing is remembered before a view is watched, so the first call after that has no earlier
    // ticks to compare with and only sets the starting point.
    if (!m_tickPop) {
        return;
    }
    m_tickPop->setReduceMotion(reduceMotion);
    // Only a tick that moved since the rows last told is told, as it was and as it is: a run's
    // thousands of rows are compared in place rather than each keyed by its text, and a row
    // seen for the first time pops nothing either way.
    const QList<KeywordRow> before = std::exchange(m_toldTicks, rows);
    // The old state goes first and the new one second under the same key, so the pop sees a change
    // even for a row it was never told about. A row whose tick stayed put costs one comparison and
    // no text.
    const auto moved = [this](const KeywordRow& row, bool was) {
        if (row.selected != was) {
            const QString key = row.id.toString();
            m_tickPop->observe(key, was);
            m_tickPop->observe(key, row.selected);
        }
    };
    // The usual case is the same searches in the same order, and then rows can be paired by
    // position. The check stops at the first id that differs, and the slower pairing by id below
    // takes over.
    if (before.size() == rows.size()) {
        bool same = true;
        for (qsizetype index = 0; same && index < rows.size(); ++index) {
            same = before[index].id == rows[index].id;
        }
        if (same) {
            for (qsizetype index = 0; index < rows.size(); ++index) {
                moved(rows[index], before[index].selected);
            }
            return;
        }
    }
    // With no earlier rows there is nothing to pair. The new rows were already stored by the
    // exchange above, so the next call does compare.
    if (before.isEmpty()) {
        return;
    }
    // Rows were added, removed or reordered, so old ticks are looked up by id. For example, with A
    // off and B on before, and B on, C on, A on now, only A is told: B did not move and C has no
    // earlier state.
    QHash<QUuid, bool> was;
    was.reserve(before.size());
    for (const KeywordRow& row : before) {
        was.insert(row.id, row.selected);
    }
    for (const KeywordRow& row : rows) {
        const auto found = was.constFind(row.id);
        if (found != was.cend()) {
            moved(row, *found);
        }
    }
}

bool KeywordTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    // Returning false leaves the event to the view. The model gives the checkable flag to no
    // header, and to no row while ticks may not be edited, so those clicks stop here as well.
    if (KeywordColumn(index.column()) != KeywordColumn::tick ||
        !(index.flags() & Qt::ItemIsUserCheckable)) {
        return false;
    }
    // The tick changes on a button release alone. A double-click is reported as handled but
    // changes nothing itself, while a press is left to the view.
    if (event->type() != QEvent::MouseButtonRelease) {
        return event->type() == QEvent::MouseButtonDblClick;
    }
    // The cast holds because the event type was checked just above. Letting go outside the cell
    // changes nothing, so a press can be taken back by dragging away.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) {
        return false;
    }
    // The present state is read from the model at each click rather than remembered here. The
    // write goes through the model the index belongs to, as its row number would mean another row
    // in the source model.
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// Called once for each cell of a header row. Every column fills its own part of the background,
// which joins into one band, and only the tick and search columns add something to it. The
// painter's font and pen are changed freely, since the caller saves and restores them.
void KeywordTableDelegate::paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                       int sourceRow, const QModelIndex& index) const {
    const QPalette& colours = option.palette;
    painter->fillRect(option.rect, Palette::well().resolve(colours));
    const UseIn group = m_model.groupOf(sourceRow);
    const auto column = KeywordColumn(index.column());
    if (column == KeywordColumn::tick) {
        PlanBits::paintSymbol(*painter, keywordGroupSymbol(group),
                    QRectF(option.rect.center().x() - 7, option.rect.center().y() - 7, 14, 14),
                    keywordGroupTint(group).resolve(colours));
    } else if (column == KeywordColumn::search) {
        painter->setFont(pixelFont(option.font, 13, QFont::DemiBold));
        painter->setPen(Palette::textPrimary().resolve(colours));
        const QString title = rawValue(group);
        const QRect text = option.rect.adjusted(8, 0, -8, 0);
        // The title must be measured before the smaller font is set, and the count after it. With
        // a title 60 wide and a count 14 wide, the count starts 68 from the text's left edge and
        // the mark at 60 + 8 + 14 + 8 = 90.
        const int titleWidth = painter->fontMetrics().horizontalAdvance(title);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->setFont(pixelFont(option.font, 12, QFont::Normal));
        painter->setPen(hueColor(Hue::neutral).resolve(colours));
        const QString count = QString::number(m_proxy.shownCount(group));
        painter->drawText(text.adjusted(titleWidth + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          count);
        // The group's explanation is the header row's tooltip; the mark says one is there.
        const int countWidth = painter->fontMetrics().horizontalAdvance(count);
        PlanBits::paintSymbol(*painter, QStringLiteral("info.circle"),
                              QRectF(text.left() + titleWidth + 8 + countWidth + 8,
                                     text.center().y() - 6.5, 13, 13),
                              hueSolid(Hue::neutral).resolve(colours));
    }
}

void KeywordTableDelegate::paintStoreGauge(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QRect& cell, const ScoreGaugeSpec& spec,
                                           const QFont& font) const {
    // The gauge keeps to the left of a wide column: a cell 140 wide gives it 100, a cell 80 wide
    // gives it all 80.
    const QRect gauge(cell.left(), cell.top(), std::min(100, cell.width()), cell.height());
    // Loading blocks are settled first because their look changes with the shimmer's phase, which
    // a picture kept under a fixed key could not show. The painting callbacks here borrow local
    // variables by reference, so they may run only while this call lasts.
    if (ScoreGauge::showsBlocks(spec)) {
        // The two blocks' look depends only on the bar's width.
        m_stamps.paintShining(*painter, QStringLiteral("gauge blocks|") + QString::number(spec.width),
                              gauge, option.rect, option, shimmer(),
                              [&spec, &option, &font](QPainter& picture, const QRect& rect,
                                                      std::optional<double> phase) {
                                  ScoreGauge::paintAtPhase(picture, QRectF(rect), spec,
                                                           option.palette, font, phase);
                              });
        return;
    }
    // Popularity and difficulty take few values, so the pictures of a table's lines repeat;
    // the number's shaping and the bar's rounded ends are then drawn once for each.
    const QString key = QStringLiteral("gauge|") +
                        (spec.value ? QString::number(*spec.value, 'g', 17) : QStringLiteral("-")) +
                        u'|' + QString::number(int(spec.hue)) + u'|' + QString::number(spec.width) +
                        u'|' + m_fontKey.of(option.font);
    // A value of 42 with hue 3 and width 56 gives "gauge|42|3|56|" followed by the font's key, and
    // a missing value puts a dash in place of 42. Seventeen digits tell any two doubles apart, so
    // close values never share a picture.
    m_stamps.paint(*painter, key, gauge, option,
                   [&spec, &option, &font](QPainter& picture, const QRect& rect) {
                       ScoreGauge::paint(picture, QRectF(rect), spec, option.palette, font);
                   });
}

// Shining blocks tell the shine their whole cell, not the block: cells side by side and one
// above another then join into a few rectangles, which each frame of the shine paints and clips
// far faster than a rectangle for every block.
void KeywordTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The view counts rows in sorted order and the model in its own, so the model must be asked
    // with the mapped row. An index the proxy cannot map gives -1 and paints nothing.
    const int sourceRow = m_proxy.mapToSource(index).row();
    if (sourceRow < 0) {
        return;
    }
    // The line under every row, as the program's other tables draw it.
    const double hairline = 1.0 / std::max(1.0, painter->device()->devicePixelRatioF());
    // A rectangle's bottom() is its last row of pixels, so one is added to reach the true edge.
    // For a row at 72 of height 36 on a screen of ratio 2, bottom() is 107 and the line runs from
    // 107.5 to 108, one device pixel. Later fills of the row go over it.
    painter->fillRect(QRectF(option.rect.left(), option.rect.bottom() + 1 - hairline,
                             option.rect.width(), hairline),
                      Palette::separator().resolve(option.palette));
    // Each way out below must restore the painter once. The header branch does so itself, and the
    // columns leave the switch with break, not return, to reach the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_model.isHeader(sourceRow)) {
        paintHeader(painter, option, sourceRow, index);
        painter->restore();
        return;
    }
    const QPalette& colours = option.palette;
    // Filled before any content so that text and gauges lie on top of it. Headers have already
    // returned and never show a selection.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, Palette::accentSelection().resolve(colours));
    }
    // Only asked for once headers are out of the way, since a header entry has no line behind it.
    const KeywordLine& line = m_model.lineAt(sourceRow);
    const auto column = KeywordColumn(index.column());
    const QRect cell = option.rect.adjusted(8, 0, -8, 0);
    const QFont body = pixelFont(option.font, 13, QFont::Normal);
    switch (column) {
    // The pop's scale is found by the id text that observeTicks tells it under, so both must form
    // that text alike. Without a pop the box is drawn at its full size.
    case KeywordColumn::tick: {
        // The box sits centred in its narrow column.
        paintTickBox(*painter, option, line.row.selected,
                     m_tickPop ? m_tickPop->scale(line.row.id.toString()) : 1.0);
        break;
    }
    case KeywordColumn::search: {
        const QFont font = pixelFont(option.font, 13, QFont::Medium);
        painter->setFont(font);
        painter->setPen((keywordIsMuted(line.row.placement) ? hueSolid(Hue::neutral)
                                                             : Palette::textPrimary())
                            .resolve(colours));
        // Each search is elided to its cell once, not laid out to find its end on every paint.
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          m_fontKey.elided(line.row.text, font, option.font, cell.width()));
        break;
    }
    case KeywordColumn::fit: {
        // Painted as the fit gauge paints itself: almost every search has a fit of its own, so
        // a picture kept per fit would be made afresh for nearly every row scrolled into view.
        const double composite = line.row.composite;
        ScoreGauge::paint(*painter, QRectF(cell),
                          ScoreGaugeSpec{composite, BarGeometry::fitBand(composite),
                                         QStringLiteral("Fit"), std::nullopt,
                                         ScoreGauge::barWidthWithin(cell.width(), 24, 70), false},
                          colours, body);
        break;
    }
    case KeywordColumn::popularity:
        paintStoreGauge(painter, option, cell,
                        popularityGauge(line.popularity, line.readingSuggestions,
                                        ScoreGauge::barWidthWithin(cell.width(), 24, 56)),
                        body);
        break;
    case KeywordColumn::difficulty:
        paintStoreGauge(painter, option, cell,
                        difficultyGauge(line.difficulty, line.lookingUpTop,
                                        ScoreGauge::barWidthWithin(cell.width(), 24, 56)),
                        body);
        break;
    case KeywordColumn::chance: {
        if (ChanceLook::of(line.chance, line.place, line.lookingUpTop).kind == ChanceLook::Kind::loading) {
            // The chip's loading block is painted here, shining with the table's other blocks.
            // Its size is the chip's while loading, known without making a chip.
            const QSize size = ChanceLabel::loadingSize();
            // Centred by height and held to the cell's width: a block 20 high in a cell 36 high
            // starts 8 below the top.
            const QRect box(cell.left(), cell.top() + (cell.height() - size.height()) / 2,
                            std::min(size.width(), cell.width()), size.height());
            m_stamps.paintShining(*painter, QStringLiteral("chance block"), box, option.rect,
                                  option, shimmer(),
                                  [&colours](QPainter& picture, const QRect& rect,
                                             std::optional<double> phase) {
                                      SkeletonBlock::paint(picture, QRectF(rect), 8, colours, phase);
                                  });
            break;
        }
        // The key joins the three arguments of the label, such as "chance|70|-|1" for a chance of
        // 70, no place and a lookup still running. An argument added to the label has to join the
        // key too.
        const QString key = QStringLiteral("chance|") + keywordStampPart(line.chance) + u'|' +
                            keywordStampPart(line.place) + u'|' + QChar(line.lookingUpTop ? u'1' : u'0');
        m_stamps.stamp(*painter, key, cell, option, [&line] {
            return std::make_unique<ChanceLabel>(line.chance, line.place, line.lookingUpTop);
        });
        break;
    }
    case KeywordColumn::rank: {
        // A missing rank has two meanings, never checked and checked without being found, and only
        // the history tells them apart. Both values therefore go into the key and the view.
        const std::optional<qint64> last = line.lastRank();
        const bool checked = !line.history.isEmpty();
        m_stamps.stamp(*painter, RankPosition::stampKey(last, checked), cell, option,
                       [last, checked] {
                           return std::make_unique<RankPosition>(last, checked, 0);
                       });
        break;
    }
    case KeywordColumn::top5: {
        QList<TopAppsStack::App> apps;
        apps.reserve(line.topApps.size());
        for (const KeywordTopApp& app : line.topApps) {
            apps.append({app.id, app.name, app.artworkURL});
        }
        // Asked before the key is built, so that no icon is requested for a cell that shows only
        // placeholders.
        if (TopAppsStack::showsPlaceholders(apps, line.lookingUpTop)) {
            // The icons get a narrower margin than the other cells, 4 a side instead of 8: a
            // column 120 wide leaves them 112 rather than 104.
            const QRect stack = option.rect.adjusted(4, 0, -4, 0);
            m_stamps.paintShining(*painter, QStringLiteral("top blocks"), stack, option.rect,
                                  option, shimmer(),
                                  [&colours](QPainter& picture, const QRect& rect,
                                             std::optional<double> phase) {
                                      TopAppsStack::paintPlaceholdersAtPhase(picture, rect, colours,
                                                                             phase);
                                  });
            break;
        }
        TopAppsStack::Artwork artwork;
        // The callback holds a guarded pointer of its own, so if the cache is destroyed it hands
        // back an empty pixmap instead of reading freed memory. With no cache set, the callback
        // stays empty and is tested before use below.
        if (m_artwork) {
            QPointer<IconCache> cache = m_artwork;
            artwork = [cache](const QString& address) {
                return cache ? cache->pixmap(address) : QPixmap();
            };
        }
        // The icons drawn are part of the look: an icon that arrives draws the cell afresh.
        QString key = QStringLiteral("top|") + m_ownAppId.value_or(QString()) + u'|' +
                      QChar(line.lookingUpTop ? u'1' : u'0');
        // Control characters part the fields, so a "|" in an app's name cannot make two different
        // lists read alike. A null pixmap has cache key 0, the same as an app without an address;
        // once the icon is there the number changes, and the key with it.
        for (const TopAppsStack::App& app : std::as_const(apps)) {
            const QString address = app.artworkURL.value_or(QString());
            key += u'\x1f' + app.id + u'\x1e' + app.name + u'\x1e' + address + u'\x1e' +
                   QString::number(artwork && app.artworkURL ? artwork(address).cacheKey() : 0);
        }
        // The view is given the callback the key was just made with, so the picture and its key
        // speak of the same icons.
        m_stamps.stamp(*painter, key, option.rect.adjusted(4, 0, -4, 0), option,
                       [&apps, this, &line, &artwork] {
                           return std::make_unique<TopAppsStack>(apps, m_ownAppId,
                                                                 line.lookingUpTop, artwork);
                       });
        break;
    }
    case KeywordColumn::trend: {
        m_stamps.stamp(*painter, RankTrend::stampKey(line.history), cell, option,
                       [&line, &cell] { return std::make_unique<RankTrend>(line.history, cell.width()); });
        break;
    }
    }
    painter->restore();
}

} // namespace vantora
