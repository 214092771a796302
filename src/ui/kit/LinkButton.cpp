#include "ui/kit/LinkButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

LinkButton::LinkButton(const QString& title, QWidget* parent, int pixelSize, QFont::Weight weight)
    : QAbstractButton(parent) {
    setText(title);
    setFont(pixelFont(font(), pixelSize, weight));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
}

void LinkButton::setTrailingSymbol(const QString& symbol, int pixelSize) {
    m_symbol = symbol;
    m_symbolSize = symbol.isEmpty() ? 0 : pixelSize;
    updateGeometry();
    update();
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int symbol = m_symbolSize > 0 ? 4 + m_symbolSize : 0;
    return {metrics.horizontalAdvance(text()) + 2 + symbol, metrics.height() + 2};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor ink = hueSolid(Hue::accent).resolve(palette());
    if (!isEnabled()) {
        ink.setAlphaF(0.4);
    } else if (isDown()) {
        ink = ink.darker(130);
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (m_symbolSize > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        const double left = QFontMetrics(font()).horizontalAdvance(text()) + 4;
        const QRectF box(left, (height() - m_symbolSize) / 2.0, m_symbolSize, m_symbolSize);
        SymbolProvider::paint(painter, box, m_symbol, ink);
    }
    if (hasFocus()) {
        painter.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
    }
}

} // namespace vantora
