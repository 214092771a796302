/*
 * Paints the cells of the rankings table from the lines the model holds. paint() draws the
 * backdrop and then chooses by column; most paths build a text key for the cell's look and hand it
 * to the shared m_stamps along with a function that draws or builds the view. Gauges showing
 * blocks and the top apps' placeholders also pass a shimmer, and a week change in motion goes
 * through stampCell() instead. A key has to name whatever the line adds to the picture, or one row
 * could be given another row's picture.
 */
#include "ui/rankings/RankingsTableDelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/domain/RankDelta.h"
#include "ui/domain/RankPosition.h"
#include "ui/domain/RankTrend.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/kit/CellStamp.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TableShimmer.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/TopAppsStack.h"
#include "ui/rankings/RankingsTableModel.h"
#include "ui/rankings/WeekChangeMotion.h"

namespace vantora {

namespace {

// The search in 13-pixel medium type on one line, elided to the room the cell leaves beside
// the mark of a search the user added, and that mark.
void paintRankingsSearch(QPainter& painter, const RankLine& line, const QRect& cell, int room,
                         const QFont& font, const QPalette& palette) {
    // The mark takes 13 pixels and a gap of 6, the same 19 that paintSearch() adds to the
    // picture's width, so the two must change together. With the mark, a room of 120 leaves 101
    // for the text.
    constexpr int markSize = 13;
    const int markRoom = line.entry.addedByUser ? markSize + 6 : 0;
    painter.setFont(font);
    painter.setPen(Palette::textPrimary().resolve(palette));
    const QString text = painter.fontMetrics().elidedText(line.entry.search, Qt::ElideRight,
                                                          std::max(0, room - markRoom));
    // Measured after eliding, so that the mark follows the text as drawn rather than standing at
    // the cell's edge.
    const QRect drawn = painter.fontMetrics().boundingRect(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (line.entry.addedByUser) {
        // QRect::center() rounds to whole pixels: in a cell from 0 and 36 high it gives 17, and 17
        // - 6.5 + 0.5 sets the mark's top at 11, again a whole pixel.
        paintSymbol(painter, QStringLiteral("person.crop.circle"),
                    QRectF(cell.left() + drawn.width() + 6, cell.center().y() - markSize / 2.0 + 0.5,
                           markSize, markSize),
                    Palette::textTertiary().resolve(palette));
    }
}

// What a gauge's picture depends on besides the cell, its colours and the pixel ratio.
QString gaugeKey(const ScoreGaugeSpec& spec, const QString& font) {
    // A missing value leaves its field empty, which keeps it apart from a value of 0: "gauge||"
    // against "gauge|0|".
    return QStringLiteral("gauge|") + (spec.value ? QString::number(*spec.value) : QString()) +
           u'|' + QString::number(int(spec.hue)) + u'|' + QString::number(spec.width) + u'|' +
           QChar(spec.loading ? u'1' : u'0') + u'|' + font;
}

} // namespace

void RankingsTableDelegate::paintGauge(QPainter& painter, const QRect& cell,
                                       const ScoreGaugeSpec& spec,
                                       const QStyleOptionViewItem& option) const {
    // The box is 100 pixels wide whatever the column's width, so resizing the column does not
    // resize the picture.
    const QRect gauge(cell.left(), cell.top(), 100, cell.height());
    const QFont font = pixelFont(option.font, 13, QFont::Normal);
    // The shine is asked where the gauge stands, so its frames repaint the cell; only a gauge
    // showing blocks shines.
    m_stamps.paintShining(painter, gaugeKey(spec, m_fontKey.of(option.font)), gauge, gauge, option,
                          ScoreGauge::showsBlocks(spec) ? shimmer() : nullptr,
                          [&](QPainter& picture, const QRect& box, std::optional<double> phase) {
                              ScoreGauge::paintAtPhase(picture, QRectF(box), spec, option.palette,
                                                       font, phase);
                          });
}

void RankingsTableDelegate::paintTopPlaceholders(QPainter& painter, const QRect& cell,
                                                 const QStyleOptionViewItem& option) const {
    // The key names nothing of the line, so all rows waiting for their apps ask for the same
    // picture. The shine is given the area of the stack rather than the whole cell.
    m_stamps.paintShining(painter, QStringLiteral("topblocks"), cell,
                          TopAppsStack::placeholderStack(cell), option, shimmer(),
                          [&](QPainter& picture, const QRect& box, std::optional<double> phase) {
                              TopAppsStack::paintPlaceholdersAtPhase(picture, box, option.palette,
                                                                     phase);
                          });
}

void RankingsTableDelegate::paintSearch(QPainter& painter, const RankLine& line, const QRect& cell,
                                        const QStyleOptionViewItem& option) const {
    constexpr int markRoom = 13 + 6;
    const QFont font = pixelFont(option.font, 13, QFont::Medium);
    // This is the width of the whole search before any eliding; the cell's width caps it below.
    const int width = m_fontKey.advance(line.entry.search, font, option.font);
    const QString& key = m_fontKey.of(option.font);
    // The picture spans only what is drawn, with two pixels for a last glyph that overhangs.
    const int drawnWidth = width + (line.entry.addedByUser ? markRoom : 2);
    // A search 80 wide with the mark asks for 99 pixels, and in a cell of 60 for 60.
    const QRect picture(cell.topLeft(), QSize(std::min(cell.width(), drawnWidth), cell.height()));
    // The cell's width belongs in the key because it decides where the text is elided. The search
    // is free text and stands last, so a bar inside it cannot be taken for the end of a field
    // before another.
    const QString pictureKey = QStringLiteral("search|") + key + u'|' +
                               QString::number(cell.width()) + u'|' +
                               QChar(line.entry.addedByUser ? u'1' : u'0') + u'|' + line.entry.search;
    // The text is elided by the cell's width, the one in the key, while the box handed to the
    // drawing function may be narrower.
    const int room = cell.width();
    m_stamps.paint(painter, pictureKey, picture, option, [&](QPainter& inPicture, const QRect& box) {
        paintRankingsSearch(inPicture, line, box, room, font, option.palette);
    });
}

RankingsTableDelegate::RankingsTableDelegate(const RankingsTableModel& model, QObject* parent)
    : TableCellDelegate(rowHeight, true, parent)
    , m_model(model) {}

void RankingsTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // A row past the model's lines is left wholly unpainted, backdrop included, and the check
    // keeps the lookup below in range.
    if (!index.isValid() || index.row() >= m_model.lines().size()) {
        return;
    }
    // The selection's fill and the line under the row; the cell's content goes over them.
    paintBackdrop(painter, option);
    const RankLine& line = m_model.lines()[index.row()];
    const QRect cell = contentRect(option.rect);
    // Paired with the restore() at the end. The cases leave by break and not by return, so that it
    // is reached.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (RankingsTableModel::columnAt(index.column())) {
    case RankColumn::search:
        paintSearch(*painter, line, cell, option);
        break;
    case RankColumn::popularity:
        paintGauge(*painter, cell, popularityGauge(line.popularity, line.readingSuggestions, 56),
                   option);
        break;
    case RankColumn::difficulty:
        paintGauge(*painter, cell, difficultyGauge(line.difficulty, line.lookingUpTop, 56), option);
        break;
    case RankColumn::rank: {
        const std::optional<qint64> last = line.latestRank();
        // A line can have a history and still no latest rank. Both facts go into the key and the
        // view, so that this case can be told from a line with no history at all.
        const bool checked = !line.history.isEmpty();
        m_stamps.stamp(*painter, RankPosition::stampKey(last, checked), cell, option,
                       [last, checked] { return std::make_unique<RankPosition>(last, checked, 0); });
        break;
    }
    case RankColumn::topApps: {
        // Placeholders and icons use the cell's full rectangle less 4 pixels on either side, not
        // the content rectangle of the other columns.
        if (TopAppsStack::showsPlaceholders(line.topApps, line.lookingUpTop)) {
            paintTopPlaceholders(*painter, option.rect.adjusted(4, 0, -4, 0), option);
            break;
        }
        // The app's own id is part of the key because the view is built with it: after
        // setOwnAppId() the same apps need another picture.
        QString key = QStringLiteral("top|") + m_ownAppId + u'|' + QChar(line.lookingUpTop ? u'1' : u'0');
        for (const TopAppsStack::App& app : line.topApps) {
            // Control characters part the ids from the names, so that id "1" with name "23" and id
            // "12" with name "3" give different keys.
            key += u'\x1f' + app.id + u'\x1e' + app.name;
        }
        m_stamps.stamp(*painter, key, option.rect.adjusted(4, 0, -4, 0), option, [this, &line] {
            return std::make_unique<TopAppsStack>(line.topApps, m_ownAppId, line.lookingUpTop);
        });
        break;
    }
    case RankColumn::week: {
        // A change of the week in motion is drawn afresh each frame; at rest it is kept.
        const auto frame = m_motion ? m_motion->frame(line.entry.search) : std::nullopt;
        // The view is built for this one paint and set to the frame's progress. A trend without a
        // delta has nothing to hold and is stamped as built.
        if (frame) {
            RankTrend trend(line.history);
            if (trend.delta()) {
                trend.delta()->holdChangeOver(frame->leaving, frame->progress, frame->moves);
            }
            stampCell(*painter, trend, cell, option);
            break;
        }
        m_stamps.stamp(*painter, RankTrend::stampKey(line.history), cell, option,
                       [&line] { return std::make_unique<RankTrend>(line.history); });
        break;
    }
    }
    painter->restore();
}

} // namespace vantora
