/*
 * Measures and paints a capsule holding an optional symbol, a text and an optional suffix, all
 * taken from one look. The size hint and the paint walk the same parts in the same order with the
 * same gaps, so a change to one must be made in the other. Replacing the look repaints it, and
 * troubles the layout only if the size differs.
 */
#include "ui/kit/Chip.h"

#include <cmath>
#include <utility>

#include <QPainter>

#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

constexpr int symbolGap = 4;
constexpr int suffixGap = 4;

} // namespace

Chip::Chip(ChipLook look, QWidget* parent)
    : QWidget(parent),
      m_look(std::move(look)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(PlainText::toolTip(m_look.toolTip));
    setAccessibleName(m_look.accessibleName);
}

void Chip::setLook(ChipLook look) {
    // Looks compare field by field, so an equal one costs no repaint.
    if (look == m_look) {
        return;
    }
    // Measured while m_look is still the old look, since sizeHint() reads it.
    const QSize before = sizeHint();
    m_look = std::move(look);
    setToolTip(PlainText::toolTip(m_look.toolTip));
    if (accessibleName() != m_look.accessibleName) {
        setAccessibleName(m_look.accessibleName);
    }
    if (sizeHint() != before) {
        updateGeometry();
    }
    update();
}

QFont Chip::chipFont() const {
    return pixelFont(font(), m_look.pixelSize, m_look.weight);
}

QSize Chip::sizeHint() const {
    const QFontMetricsF metrics(chipFont());
    double w = metrics.horizontalAdvance(m_look.text);
    if (!m_look.symbol.isEmpty()) {
        // The symbol is a square with the font's pixel size as its side.
        w += m_look.pixelSize + symbolGap;
    }
    if (!m_look.suffix.isEmpty()) {
        w += suffixGap + metrics.horizontalAdvance(m_look.suffix);
    }
    // Rounded up before the padding is added: an 11-pixel symbol and a text 30.4 wide make 45.4,
    // so 46 + 16 = 62 with the default padding.
    return {static_cast<int>(std::ceil(w)) + 2 * m_look.paddingX,
            static_cast<int>(std::ceil(metrics.height())) + 2 * m_look.paddingY};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF body = QRectF(rect());
    painter.fillPath(KitPaint::capsule(body), m_look.fill.resolve(pal));
    if (m_look.bordered) {
        const double line = 1;
        // Moved in by half the line, so the whole width of the stroke falls inside the widget.
        painter.setPen(QPen(Palette::separator().resolve(pal), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(KitPaint::capsule(body.adjusted(line / 2, line / 2, -line / 2, -line / 2)));
    }
    const QFont f = chipFont();
    const QFontMetricsF metrics(f);
    painter.setFont(f);
    double x = m_look.paddingX;
    const QColor ink = m_look.foreground.resolve(pal);
    if (!m_look.symbol.isEmpty()) {
        const double side = m_look.pixelSize;
        SymbolProvider::paint(painter, QRectF(x, (height() - side) / 2, side, side), m_look.symbol,
                              ink);
        x += side + symbolGap;
    }
    const double textWidth = metrics.horizontalAdvance(m_look.text);
    const QRectF textRect(x, 0, textWidth + 1, height());
    painter.setPen(ink);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_look.text);
    if (m_look.struck) {
        // The strike runs over the text alone, not over the symbol or the suffix.
        const double y = height() / 2.0;
        painter.setPen(QPen(ink, 1));
        painter.drawLine(QPointF(x, y), QPointF(x + textWidth, y));
    }
    if (!m_look.suffix.isEmpty()) {
        painter.setPen(m_look.suffixColour.resolve(pal));
        painter.drawText(QRectF(x + textWidth + suffixGap, 0, width(), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_look.suffix);
    }
}

} // namespace vantora
