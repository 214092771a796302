/*
 * Shows a rank as a fixed-size tag whose text, tooltip and spoken name are settled once in the
 * constructor. sizeHint and paintEvent both use badgeFont, so the measured width fits the drawn
 * text. Colours are resolved from the widget's palette at each paint.
 */
#include "ui/rankings/RankBadge.h"

#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/rankings/RankTexts.h"

namespace vantora {

RankBadge::RankBadge(std::optional<qint64> rank, bool checked, bool quietUnranked, QWidget* parent)
    : QWidget(parent)
    , m_rank(RankTexts::place(rank))
    , m_checked(checked)
    , m_quiet(quietUnranked)
    , m_text(RankTexts::badgeText(rank, checked)) {
    setToolTip(RankTexts::badgeHelp(rank, checked).toHtmlEscaped());
    setAccessibleName(RankTexts::badgeSpoken(rank, checked));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont RankBadge::badgeFont() const {
    const bool regular = !m_rank && m_quiet;
    return pixelFont(font(), 12, regular ? QFont::Normal : QFont::DemiBold);
}

QSize RankBadge::sizeHint() const {
    const QFontMetrics metrics(badgeFont());
    // The text is drawn centred, so this leaves 7 pixels on either side and 2 above and below.
    return {metrics.horizontalAdvance(m_text) + 14, metrics.height() + 4};
}

void RankBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = Palette::textTertiary().resolve(palette());
    std::optional<QColor> fill;
    // Without a rank there is no band to look up, so a checked search gets a neutral wash, or none
    // when quiet. An unchecked one keeps the tertiary ink without a fill.
    if (m_rank && m_checked) {
        const Hue hue = RankTexts::band(m_rank)->hue;
        ink = hueColor(hue).resolve(palette());
        fill = hueWash(hue).resolve(palette());
    } else if (!m_rank && m_checked && !m_quiet) {
        fill = hueWash(Hue::neutral).resolve(palette());
    }
    if (fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    painter.setFont(badgeFont());
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace vantora
