/*
 * Turns a change into percentage text and shows it beside an arrow. The constructor fixes the
 * value, and both the size hint and the painting build their text from it through
 * trendPercentText() and their font through trendFont(), so the fixed-size widget is measured for
 * just what it draws. The rise or fall test picks the arrow, the colour and the spoken word alike.
 */
#include "ui/kit/TrendLabel.h"

#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "platform/NumberFormats.h"
#include "ui/kit/Hue.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {
namespace {

constexpr int arrowSize = 9;

QFont trendFont(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::Medium);
    return font;
}

// Beyond this the hundredfold no longer has a faithful whole-number text.
bool writable(double value) {
    // The bound sits just under the largest signed 64-bit integer, about 9.22e18: 9e16 gives 9e18
    // and passes, 1e17 gives 1e19 and does not. NaN and infinities fail the first test.
    return std::isfinite(value) && std::fabs(value * 100) < 9.2e18;
}

} // namespace

QString trendPercentText(double value) {
    if (!writable(value)) {
        return QStringLiteral("–");
    }
    return signedPercentText(value).remove(u'+');
}

QString trendAccessibleText(double value) {
    const QString direction = trendIsRise(value) ? QStringLiteral("up ") : QStringLiteral("down ");
    // The word carries the direction, so the sign is dropped: -0.05 is read as a fall of its
    // magnitude, not as "down -5%".
    return direction + trendPercentText(std::fabs(value));
}

TrendLabel::TrendLabel(double value, QWidget* parent)
    : QWidget(parent)
    , m_value(value) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(trendAccessibleText(value));
}

QSize TrendLabel::sizeHint() const {
    const QFontMetrics metrics(trendFont(font()));
    // The 2 is the gap between arrow and text; paintEvent() starts the text at the same arrowSize
    // + 2.
    return {arrowSize + 2 + metrics.horizontalAdvance(trendPercentText(m_value)), metrics.height()};
}

void TrendLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool rise = trendIsRise(m_value);
    const QColor colour = hueColor(rise ? Hue::success : Hue::warning).resolve(palette());
    const QRectF arrow(0, (height() - arrowSize) / 2.0, arrowSize, arrowSize);
    paintSymbol(painter, rise ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right"),
                arrow, colour);
    painter.setFont(trendFont(font()));
    painter.setPen(colour);
    painter.drawText(rect().adjusted(arrowSize + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     trendPercentText(m_value));
}

} // namespace vantora
