/*
 * Draws a text link by hand, with its own layout of symbol and text. The constructor fixes the
 * button to its size hint, so sizeHint and paintEvent must agree on the same measures: a 2 px
 * margin at each side and, with a symbol, a slot before the text. Changing the symbol therefore
 * asks for a new layout as well as a repaint.
 */
#include "ui/kit/SymbolProvider.h"
#include "ui/account/TextLinkButton.h"

#include <QEvent>
#include <QPainter>

#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

TextLinkButton::TextLinkButton(const QString& title, DynamicColor colour, QWidget* parent,
                               int pixelSize)
    : QAbstractButton(parent)
    , m_colour(colour) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(pixelFont(font(), pixelSize, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextLinkButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    updateGeometry();
    update();
}

QSize TextLinkButton::sizeHint() const {
    // With a font height of 16 the slot is 18 wide, so the text starts at x = 20, just as
    // paintEvent computes it.
    const int symbolWidth = m_symbol.isEmpty() ? 0 : fontMetrics().height() + 2;
    return {symbolWidth + fontMetrics().horizontalAdvance(text()) + 4,
            fontMetrics().height() + 4};
}

void TextLinkButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

void TextLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? (isDown() ? 0.7 : 1.0) : 0.4);
    const QColor ink = m_colour.resolve(KitPaint::isDark(this));
    double x = 2;
    if (!m_symbol.isEmpty()) {
        const double side = fontMetrics().height() * 0.8;
        SymbolProvider::paint(painter, QRectF(x, (height() - side) / 2.0, side, side), m_symbol,
                              ink);
        x += fontMetrics().height() + 2;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
    // The focus line runs under the text alone, as x has already moved past the symbol.
    if (hasFocus()) {
        painter.drawLine(QPointF(x, height() - 1.5), QPointF(width() - 2, height() - 1.5));
    }
}

} // namespace vantora
