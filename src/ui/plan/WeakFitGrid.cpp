/*
 * Arranges the items as tiles in two columns, measures them once for a width and paints those that
 * meet the area to be redrawn. layoutFor is the centre: size hints, painting, tooltips and
 * tileRect all read its rectangles, so what is measured, drawn and hit agree. Tile i belongs to
 * item i, which lets a position in the tile list serve as an index into m_items. The layouts
 * depend on the items and the fonts, so setItems and changeEvent drop them and ask the parent
 * layout to measure again.
 */
#include "ui/plan/WeakFitGrid.h"

#include <algorithm>

#include <QEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/LabelHeights.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/PlainText.h"

namespace vantora {

namespace {

constexpr int weakFitGap = 12;
constexpr int weakFitPadX = 14;
constexpr int weakFitPadY = 12;
constexpr int weakFitGlyph = 13;
constexpr int weakFitGlyphGap = 10;
constexpr int weakFitLineGap = 2;
constexpr double weakFitRadius = 10;

QFont weakFitSearchFont(const QFont& base) { return pixelFont(base, 13, QFont::Medium); }
QFont weakFitReasonFont(const QFont& base) { return pixelFont(base, 12, QFont::Normal); }

// The width left for text beside the symbol: a tile 274 wide leaves 274 - 28 - 13 - 10 = 223.
// Layout and painting both use this, so a reason wraps at the width it was measured for. The lower
// bound of 1 keeps the width positive in very narrow tiles.
int weakFitTextWidth(int tileWidth) {
    return std::max(1, tileWidth - 2 * weakFitPadX - weakFitGlyph - weakFitGlyphGap);
}

} // namespace

WeakFitGrid::WeakFitGrid(QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells the parent layout that the height follows from the width, as wrapped reasons get
    // taller in a narrower grid.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void WeakFitGrid::setItems(QList<WeakFitItem> items) {
    m_items = std::move(items);
    // The kept rectangles belong to the old items; painting with them could index past the end of
    // a shorter list.
    m_layouts.clear();
    // The description names at most the first three searches, so it stays short for a long list.
    const QStringList first = [this] {
        QStringList texts;
        for (qsizetype index = 0; index < std::min<qsizetype>(m_items.size(), 3); ++index) {
            texts.append(m_items[index].text);
        }
        return texts;
    }();
    setAccessibleName(QStringLiteral("%1 weak-fit searches").arg(m_items.size()));
    setAccessibleDescription(first.join(QStringLiteral(", ")));
    updateGeometry();
    update();
}

void WeakFitGrid::forgetLayouts() {
    m_layouts.clear();
}

// Measures in a rectangle far taller than a reason needs, so only the width limits the wrapping.
int WeakFitGrid::reasonHeight(LabelHeights::Texts& reasons, const QFont& font,
                              const QString& reason, int textWidth) {
    return reasons.of(reason)->at(textWidth, [&font, &reason](int width) {
        return QFontMetrics(font)
            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, reason)
            .height();
    });
}

// Returns the kept layout for the width or builds it. The result refers into m_layouts, so use it
// before another width is asked for or the layouts are dropped, either of which can make it
// invalid.
const WeakFitGrid::Layout& WeakFitGrid::layoutFor(int width) const {
    m_lastWidth = width;
    const auto known = m_layouts.constFind(width);
    if (known != m_layouts.constEnd()) {
        return *known;
    }
    // Widths a resize passed through are not asked for again; a handful is plenty.
    if (m_layouts.size() >= 8) {
        m_layouts.clear();
    }
    Layout& layout = m_layouts[width];
    layout.tiles.reserve(m_items.size());
    // At a width of 560 each column gets (560 - 12) / 2 = 274.
    const int column = std::max(1, (width - weakFitGap) / 2);
    const int textWidth = weakFitTextWidth(column);
    const QFontMetrics search(weakFitSearchFont(font()));
    const QFont reasonFont = weakFitReasonFont(font());
    // The look carries the same font and wrapping flag that reasonHeight measures with; the two
    // have to change together, since the heights are shared with other grids.
    LabelHeights::Look reasonLook;
    reasonLook.measure = LabelHeights::Measure::text;
    reasonLook.font = reasonFont;
    reasonLook.flags = Qt::TextWordWrap;
    const std::shared_ptr<LabelHeights::Texts> reasons = LabelHeights::of(reasonLook);
    int top = 0;
    // One pass for each row. With tiles 60 and 76 high in the first row, both start at 0 and the
    // next row starts at 76 + 12 = 88. An odd last item stands alone on the left.
    for (qsizetype index = 0; index < m_items.size(); index += 2) {
        int rowHeight = 0;
        for (qsizetype side = 0; side < 2 && index + side < m_items.size(); ++side) {
            const int textHeight = search.height() + weakFitLineGap +
                                   reasonHeight(*reasons, reasonFont,
                                                m_items[index + side].reason, textWidth);
            const int height = 2 * weakFitPadY + std::max(weakFitGlyph, textHeight);
            layout.tiles.append(QRect(side == 0 ? 0 : column + weakFitGap, top, column, height));
            rowHeight = std::max(rowHeight, height);
        }
        top += rowHeight + weakFitGap;
    }
    // The last row also added a gap, which is taken off again; without items there is none to take
    // off.
    layout.height = layout.tiles.isEmpty() ? 0 : top - weakFitGap;
    return layout;
}

QRect WeakFitGrid::tileRect(qsizetype index) const {
    const QList<QRect>& tiles = tilesFor(width());
    // An index out of range, such as the -1 from tileAt, gives an empty rectangle.
    return index >= 0 && index < tiles.size() ? tiles[index] : QRect();
}

int WeakFitGrid::heightForWidth(int width) const {
    return layoutFor(width).height;
}

QSize WeakFitGrid::sizeHint() const {
    // Uses the width last asked for, so the hint fits the current layout pass; 560 serves until
    // there has been one.
    const int width = m_lastWidth > 0 ? m_lastWidth : 560;
    return {width, heightForWidth(width)};
}

QSize WeakFitGrid::minimumSizeHint() const {
    // Two columns with room for padding and symbol but no text: 2 * 51 + 12 = 114. The height is
    // left at 0 because it depends on the width.
    return {2 * (2 * weakFitPadX + weakFitGlyph + weakFitGlyphGap) + weakFitGap, 0};
}

qsizetype WeakFitGrid::tileAt(const QPoint& point) const {
    const QList<QRect>& tiles = tilesFor(width());
    // Tiles run top to bottom, so the first whose bottom is below the point is near it.
    const auto below = std::lower_bound(tiles.begin(), tiles.end(), point.y(),
                                        [](const QRect& tile, int y) { return tile.bottom() < y; });
    // The tile beside the first candidate can be the one under the point, so the scan goes on
    // until a tile starts below it. A point in a gap gives -1.
    for (auto it = below; it != tiles.end() && it->top() <= point.y(); ++it) {
        if (it->contains(point)) {
            return it - tiles.begin();
        }
    }
    return -1;
}

bool WeakFitGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype index = tileAt(help->pos());
        if (index >= 0) {
            // Given the tile's rectangle, Qt hides the tip once the pointer leaves that tile.
            QToolTip::showText(help->globalPos(),
                               PlainText::toolTip(m_items[index].text + QStringLiteral(", ") +
                                                  m_items[index].reason),
                               this, tileRect(index));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void WeakFitGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Both can change the measured text heights. A palette change needs nothing here, as colours
    // are resolved on each paint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        forgetLayouts();
        updateGeometry();
    }
}

void WeakFitGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkPalette(palette());
    const QColor fill = Palette::well().resolve(dark);
    const QColor glyph = hueSolid(Hue::neutral).resolve(dark);
    const QColor searchColour = Palette::textPrimary().resolve(dark);
    const QColor reasonColour = hueColor(Hue::neutral).resolve(dark);
    const QFont searchFont = weakFitSearchFont(font());
    const QFont reasonFont = weakFitReasonFont(font());
    const QFontMetrics search(searchFont);
    const QList<QRect>& tiles = tilesFor(width());
    const QRect dirty = event->rect();
    const auto first = std::lower_bound(tiles.begin(), tiles.end(), dirty.top(),
                                        [](const QRect& tile, int y) { return tile.bottom() < y; });
    // Tops never decrease along the list, so the first tile that starts below the dirty area ends
    // the loop.
    for (auto it = first; it != tiles.end() && it->top() <= dirty.bottom(); ++it) {
        const QRect& tile = *it;
        const WeakFitItem& item = m_items[it - tiles.begin()];
        fillRounded(painter, tile, weakFitRadius, fill);
        const int left = tile.left() + weakFitPadX;
        const int top = tile.top() + weakFitPadY;
        SymbolProvider::paint(painter, QRectF(left, top, weakFitGlyph, weakFitGlyph),
                              QStringLiteral("minus.circle"), glyph);
        const int textLeft = left + weakFitGlyph + weakFitGlyphGap;
        const int textWidth = weakFitTextWidth(tile.width());
        painter.setFont(searchFont);
        painter.setPen(searchColour);
        // The search is cut to a single line, because layoutFor counts just one line height for
        // it; the reason wraps below.
        painter.drawText(QRect(textLeft, top, textWidth, search.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         search.elidedText(item.text, Qt::ElideRight, textWidth));
        painter.setFont(reasonFont);
        painter.setPen(reasonColour);
        painter.drawText(QRect(textLeft, top + search.height() + weakFitLineGap, textWidth,
                               tile.bottom() - weakFitPadY - top),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.reason);
    }
}

} // namespace vantora
