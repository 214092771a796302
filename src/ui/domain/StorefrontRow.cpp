/*
 * Paints one clickable storefront line from values fixed at construction; hovering is the only
 * state that changes later. StorefrontSearchList builds new rows whenever its query changes
 * instead of updating old ones, and listens to their clicked signal. Painting works inwards from
 * both edges: the flag moves the left limit, the checkmark's room and the note move the right one,
 * and the name gets what remains.
 */
#include "ui/domain/StorefrontRow.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

constexpr int storefrontRowHeight = 28;
constexpr int storefrontRowPadding = 8;
constexpr int storefrontRowGap = 8;
constexpr int storefrontRowCheck = 11;

} // namespace

StorefrontRow::StorefrontRow(Storefront store, std::optional<QString> note, bool isSelected,
                             bool isFirstMatch, QWidget* parent)
    : QAbstractButton(parent)
    , m_store(std::move(store))
    , m_note(std::move(note))
    , m_isSelected(isSelected)
    , m_isFirstMatch(isFirstMatch) {
    setCheckable(false);
    // A click on a row must not take the keyboard focus, so typing carries on in the list's search
    // field.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Reads the member because the store parameter has already been moved from.
    setAccessibleName(m_store.name());
    setAccessibleSelected(*this, m_isSelected);
    setFixedHeight(storefrontRowHeight);
}

QSize StorefrontRow::sizeHint() const {
    // The width is only a preference, as a layout may stretch the row, while the height repeats
    // the fixed one.
    return {296, storefrontRowHeight};
}

void StorefrontRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void StorefrontRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

void StorefrontRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    // The first match wins over hovering, so its solid fill stays the same under the pointer.
    // Other rows get a light wash while hovered and no fill otherwise.
    if (m_isFirstMatch) {
        painter.fillPath(shape, hueSolid(Hue::accent).resolve(pal));
    } else if (m_hovering) {
        painter.fillPath(shape, hueWash(Hue::accent).resolve(pal));
    }
    const QColor white = Palette::onSolid().resolve(pal);
    double x = storefrontRowPadding;
    const double right = width() - storefrontRowPadding;
    const QFont base = pixelFont(font(), 13, QFont::Normal);
    painter.setFont(base);
    painter.setPen(m_isFirstMatch ? white : Palette::textPrimary().resolve(pal));
    const QString flag = flagEmoji(m_store.code());
    const QFontMetricsF baseMetrics(base);
    if (!flag.isEmpty()) {
        painter.drawText(QRectF(x, 0, 24, height()), Qt::AlignLeft | Qt::AlignVCenter, flag);
        // Moves on by the flag's measured width, not by the 24-pixel box it is drawn in. A
        // 17-pixel flag puts the name at 8 + 17 + 8 = 33; without a flag the name starts at 8.
        x += baseMetrics.horizontalAdvance(flag) + storefrontRowGap;
    }
    // The checkmark's room is kept on every row so the names and notes line up.
    const double checkLeft = right - storefrontRowCheck;
    // In a row 296 wide the right limit is 288, the checkmark starts at 277 and the text must end
    // by 269.
    double nameRight = checkLeft - storefrontRowGap;
    // The note comes before the name because its full width decides how much room the name has
    // left.
    if (m_note) {
        const QFont noteFont = textStyleFont(TextStyle::footnote);
        const QFontMetricsF noteMetrics(noteFont);
        const double noteWidth = noteMetrics.horizontalAdvance(*m_note);
        QColor noteColour = m_isFirstMatch ? white : hueSolid(Hue::neutral).resolve(pal);
        if (m_isFirstMatch) {
            noteColour.setAlphaF(0.85);
        }
        painter.setFont(noteFont);
        painter.setPen(noteColour);
        painter.drawText(QRectF(nameRight - noteWidth, 0, noteWidth, height()),
                         Qt::AlignRight | Qt::AlignVCenter, *m_note);
        // Continuing the 296-pixel example, a 50-pixel note covers 219 to 269 and the name must
        // then end by 215.
        nameRight -= noteWidth + 4;
    }
    const QFont nameFont = pixelFont(font(), 13, m_isSelected ? QFont::DemiBold : QFont::Normal);
    // The font and pen are set again because the note may have replaced both.
    painter.setFont(nameFont);
    painter.setPen(m_isFirstMatch ? white : Palette::textPrimary().resolve(pal));
    const QFontMetricsF nameMetrics(nameFont);
    // The name is measured in its own font, since the selected row's heavier weight can run wider
    // than the base font. A long note can push the right limit past x, and the clamp to zero keeps
    // the width from going negative.
    painter.drawText(QRectF(x, 0, std::max(0.0, nameRight - x), height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_store.name(), Qt::ElideRight,
                                            std::max(0.0, nameRight - x)));
    if (m_isSelected) {
        SymbolProvider::paint(painter,
                              QRectF(checkLeft, (height() - storefrontRowCheck) / 2.0,
                                     storefrontRowCheck, storefrontRowCheck),
                              QStringLiteral("checkmark"),
                              m_isFirstMatch ? white : hueSolid(Hue::accent).resolve(pal));
    }
}

} // namespace vantora
