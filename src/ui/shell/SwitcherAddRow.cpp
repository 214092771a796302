/*
 * Paints a button row whose plus and title stand in the same columns as the icons and names of the
 * rows above it. Pressing and clicking are left to QAbstractButton; the class itself tracks only
 * whether the pointer is over it, for the fill. The shortcut is display text here: nothing in the
 * row binds the key.
 */
#include "ui/shell/SwitcherAddRow.h"

#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

SwitcherAddRow::SwitcherAddRow(const QString& title, const QString& shortcut, QWidget* parent)
    : QAbstractButton(parent)
    , m_shortcutText(shortcut.isEmpty()
                         ? QString()
                         : QKeySequence(shortcut).toString(QKeySequence::NativeText)) {
    setText(title);
    setAccessibleName(title);
    setFixedHeight(30);
    // Never takes the focus, so a click leaves the keyboard with the list that holds the row.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QSize SwitcherAddRow::sizeHint() const {
    return {248, 30};
}

void SwitcherAddRow::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SwitcherAddRow::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SwitcherAddRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    if (m_hovering || isDown()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, Palette::rowHover().resolve(colours));
    }
    // The plus lines up with the rows' icons: past the 14-point checkmark column and 8 of space.
    const int left = 8 + 22;
    // The 12-wide plus is centred in a 22-wide icon column: 30 + 5 puts it at 35 to 47, with 5
    // left on either side.
    SymbolProvider::paint(painter, QRectF(left + 5, (height() - 12) / 2.0, 12, 12),
                        QStringLiteral("plus"), Palette::textPrimary().resolve(colours));
    const QFont font = pixelFont(textStyleFont(TextStyle::body), 13, QFont::Normal);
    painter.setFont(font);
    painter.setPen(Palette::textPrimary().resolve(colours));
    // The title starts at 60, past the icon column and a gap of 8, and may run to the right edge.
    painter.drawText(QRect(left + 22 + 8, 0, width() - left - 30, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_shortcutText.isEmpty()) {
        painter.setPen(Palette::textTertiary().resolve(colours));
        painter.drawText(rect().adjusted(0, 0, -8, 0), Qt::AlignVCenter | Qt::AlignRight,
                         m_shortcutText);
    }
}

} // namespace vantora
