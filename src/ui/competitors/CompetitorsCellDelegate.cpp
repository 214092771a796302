/*
 * Draws the cells of the competitors table. The app column of a row with an id is painted by hand
 * with icon, name and genre; other cells go through the base delegate, whose colours and font
 * initStyleOption adjusts. Icons come from a lookup at each paint, so a cell shows a placeholder
 * until its image is there and needs a repaint afterwards.
 */
#include "ui/competitors/CompetitorsCellDelegate.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/competitors/CompetitorRow.h"
#include "ui/competitors/CompetitorsTableModel.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"

namespace vantora {

CompetitorsCellDelegate::CompetitorsCellDelegate(int rowHeight, IconLookup icon, QObject* parent)
    : TableCellDelegate(rowHeight, false, parent)
    , m_icon(std::move(icon)) {}

void CompetitorsCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                              const QModelIndex& index) const {
    // The base class fills the option first; the colour and font set below would otherwise be
    // overwritten.
    TableCellDelegate::initStyleOption(option, index);
    const bool dark = isDarkPalette(option->palette);
    // The model marks figures worth the primary colour with true under Qt::UserRole; a cell
    // without that value reads as false and gets the neutral one.
    const bool strong = index.data(Qt::UserRole).toBool();
    const QColor colour = strong ? Palette::textPrimary().resolve(dark)
                                 : hueSolid(Hue::neutral).resolve(dark);
    option->palette.setColor(QPalette::Text, colour);
    // Setting the highlighted text as well keeps the colour unchanged when the row is selected.
    option->palette.setColor(QPalette::HighlightedText, colour);
    QFont font = option->font;
    font.setPixelSize(13);
    option->font = font;
}

void CompetitorsCellDelegate::paintName(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const bool dark = isDarkPalette(option.palette);
    // The base paint is not called for this cell, so the selection background has to be drawn
    // here.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, Palette::accentSelection().resolve(dark));
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // QRect::center() names a pixel, whose middle lies half a pixel further down, hence 12.5 and
    // not 13. In a row 41 high starting at 0 the centre is 20 and the icon spans 7.5 to 33.5,
    // leaving 7.5 on both sides.
    const QRectF icon(option.rect.left() + 8, option.rect.center().y() - 12.5, 26, 26);
    QPainterPath corners;
    corners.addRoundedRect(icon, 26 * 0.224, 26 * 0.224);
    // The lookup may be unset, and calling an empty std::function throws, so it is tested first.
    const QImage image = m_icon ? m_icon(index.data(CompetitorsTableModel::ArtworkRole).toString()) : QImage();
    if (image.isNull()) {
        painter->fillPath(corners, Palette::placeholder().resolve(dark));
    } else {
        painter->setClipPath(corners);
        painter->drawImage(icon, image);
        // The clip has to go before the text is drawn, or the name would be cut to the icon's
        // outline.
        painter->setClipping(false);
    }
    // The text starts 44 pixels in: 8 of margin, 26 of icon and 10 of gap. Another 8 stay free on
    // the right.
    const QRect text = option.rect.adjusted(8 + 26 + 10, 0, -8, 0);
    QFont nameFont = option.font;
    nameFont.setPixelSize(13);
    QFont detailFont = option.font;
    detailFont.setPixelSize(11);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(CompetitorsTableModel::DetailRole).toString();
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics detailMetrics(detailFont);
    // Without a genre the block is one line high, so the name alone is centred in the row.
    const int height = nameMetrics.height() + (detail.isEmpty() ? 0 : detailMetrics.height());
    int y = text.center().y() - height / 2;
    painter->setFont(nameFont);
    painter->setPen(Palette::textPrimary().resolve(dark));
    painter->drawText(QRect(text.left(), y, text.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(name, Qt::ElideRight, text.width()));
    if (!detail.isEmpty()) {
        y += nameMetrics.height();
        painter->setFont(detailFont);
        painter->setPen(hueColor(Hue::neutral).resolve(dark));
        painter->drawText(QRect(text.left(), y, text.width(), detailMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          detailMetrics.elidedText(detail, Qt::ElideRight, text.width()));
    }
    painter->restore();
}

// A row without an id is not an app, so even its first column is drawn by the base class.
// paintName gets the option as passed in, without initStyleOption, and therefore sets its own
// fonts and colours.
void CompetitorsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (index.column() == int(CompetitorColumn::app) &&
        !index.data(CompetitorsTableModel::IdRole).toString().isEmpty()) {
        paintName(painter, option, index);
        return;
    }
    TableCellDelegate::paint(painter, option, index);
}

} // namespace vantora
