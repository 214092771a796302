/*
 * Draws a text link by hand on top of QAbstractButton, which supplies the clicks and the pressed
 * state. The size hints, shownTitle and paintEvent share one horizontal sum: room for the leading
 * symbol, the title, 2 spare pixels, then room for the trailing symbol. A change to one term has
 * to reach all of them, or a title could be cut at its own hinted width. Setters that alter the
 * sum call updateGeometry as well as update.
 */
#include "ui/kit/LinkButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

LinkButton::LinkButton(const QString& title, QWidget* parent, int pixelSize, QFont::Weight weight)
    : QAbstractButton(parent)
    , m_colour(hueColor(Hue::accent)) {
    setText(title);
    setFont(pixelFont(font(), pixelSize, weight));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // No name of its own: assistive technology reads a button by its title, so a link retitled
    // later is read by the new one, whoever retitles it.
}

LinkButton::LinkButton(const QString& title, const DynamicColor& colour, QWidget* parent,
                       int pixelSize)
    : LinkButton(title, parent, pixelSize, QFont::Medium) {
    // Set in the body because a delegating constructor can take no member initialisers; it
    // replaces the accent colour.
    m_colour = colour;
}

void LinkButton::setColour(const DynamicColor& colour) {
    m_colour = colour;
    update();
}

void LinkButton::setLeadingSymbol(const QString& symbol) {
    m_leading = symbol;
    updateGeometry();
    update();
}

void LinkButton::setTrailingSymbol(const QString& symbol, int pixelSize) {
    m_symbol = symbol;
    // An empty symbol forces the size to 0 whatever was asked for, and that 0 is what symbolRoom
    // and paintEvent take to mean no symbol.
    m_symbolSize = symbol.isEmpty() ? 0 : pixelSize;
    updateGeometry();
    update();
}

int LinkButton::titleLeft() const {
    // The symbol gets a square one line tall plus 2 pixels: with a 16-pixel line the title starts
    // at 18.
    return m_leading.isEmpty() ? 0 : QFontMetrics(font()).height() + 2;
}

void LinkButton::setElides(bool elides) {
    m_elides = elides;
    // Maximum lets a layout squeeze the link below its hint, down to minimumSizeHint; Fixed holds
    // it at its full width.
    setSizePolicy(elides ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {titleLeft() + metrics.horizontalAdvance(text()) + 2 + symbolRoom(),
            metrics.height() + 2};
}

QSize LinkButton::minimumSizeHint() const {
    if (!m_elides) {
        return sizeHint();
    }
    const QFontMetrics metrics(font());
    return {titleLeft() + metrics.horizontalAdvance(QStringLiteral("\u2026")) + 2 + symbolRoom(),
            metrics.height() + 2};
}

QString LinkButton::shownTitle() const {
    if (!m_elides) {
        return text();
    }
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight,
                                           width() - titleLeft() - 2 - symbolRoom());
}

void LinkButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (m_elides) {
        // A title that fits clears the tooltip, so one set by the caller on an eliding link does
        // not outlast a resize.
        setToolTip(shownTitle() == text() ? QString() : text());
    }
}

void LinkButton::keyPressEvent(QKeyEvent* event) {
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor ink = m_colour.resolve(palette());
    if (!isEnabled()) {
        // Scaled rather than set, so a translucent colour stays in proportion: 0.5 becomes 0.2.
        ink.setAlphaF(ink.alphaF() * 0.4);
    } else if (isDown()) {
        ink = ink.darker(130);
    }
    const QFontMetrics metrics(font());
    const int left = titleLeft();
    if (!m_leading.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = metrics.height() * 0.8;
        SymbolProvider::paint(painter, QRectF(0, (height() - side) / 2.0, side, side), m_leading,
                              ink);
    }
    painter.setPen(ink);
    painter.setFont(font());
    const QString title = shownTitle();
    painter.drawText(rect().adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (m_symbolSize > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Measured from the title as drawn, so the symbol closes up behind the ellipsis.
        const double symbolLeft = left + metrics.horizontalAdvance(title) + 4;
        const QRectF box(symbolLeft, (height() - m_symbolSize) / 2.0, m_symbolSize, m_symbolSize);
        SymbolProvider::paint(painter, box, m_symbol, ink);
    }
    if (hasFocus()) {
        // Focus underlines the title two pixels deep in the ring colour: a line in the link's
        // own colour would stand out too little from the page under it.
        painter.fillRect(QRectF(left, height() - 2, width() - left, 2),
                         Palette::focusIndicator().resolve(palette()));
    }
}

} // namespace vantora
