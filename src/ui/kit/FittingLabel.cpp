/*
 * Fits one line of text to the label's width, first by shrinking the font down to a least scale,
 * then by cutting it with an ellipsis unless it is to be kept whole. m_fullText and m_pixelSize
 * hold what was asked for, while the label's own text and font hold what is shown. Resizing and
 * the setters run fit, which works out the shown values afresh.
 */
#include "ui/kit/FittingLabel.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

namespace vantora {

int fittingPixelSize(double textWidth, double available, int pixelSize, double minimumScale) {
    if (!(textWidth > available) || !(textWidth > 0)) {
        return pixelSize;
    }
    // At 20 pixels with a least scale of 0.5, a text 200 wide in 150 gets 15; in 50 it stops at 10
    // and is still too wide.
    const double scale = std::max(minimumScale, std::max(0.0, available) / textWidth);
    return std::max(1, int(std::floor(pixelSize * scale)));
}

FittingLabel::FittingLabel(const QString& text, TextStyle style, DynamicColor colour,
                           double minimumScale, QWidget* parent)
    : KitLabel(text, style, std::move(colour), parent)
    , m_fullText(text)
    , m_pixelSize(textStyleFont(style).pixelSize())
    , m_minimumScale(minimumScale) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FittingLabel::setPixelFont(int pixelSize, QFont::Weight weight) {
    m_pixelSize = pixelSize;
    KitLabel::setPixelFont(pixelSize, weight);
    fit();
}

void FittingLabel::setFullText(const QString& text) {
    m_fullText = text;
    updateGeometry();
    fit();
}

QSize FittingLabel::sizeHint() const {
    // Measured at the asked size: the font that fit has shrunk would give a smaller hint, and the
    // label might not grow back.
    const QFont full = pixelFont(font(), m_pixelSize, QFont::Weight(font().weight()));
    const QFontMetricsF metrics(full);
    return {int(std::ceil(metrics.horizontalAdvance(m_fullText))) + 1,
            int(std::ceil(metrics.height()))};
}

void FittingLabel::setKeptWhole(bool whole) {
    m_keptWhole = whole;
    updateGeometry();
    fit();
}

QSize FittingLabel::minimumSizeHint() const {
    if (!m_keptWhole) {
        return {0, sizeHint().height()};
    }
    // Kept whole, the text has no ellipsis to fall back on, so the least width is its width at the
    // smallest size fit can choose.
    const int smallest = std::max(1, int(std::floor(m_pixelSize * m_minimumScale)));
    const QFont least = pixelFont(font(), smallest, QFont::Weight(font().weight()));
    return {int(std::ceil(QFontMetricsF(least).horizontalAdvance(m_fullText))) + 1,
            sizeHint().height()};
}

void FittingLabel::resizeEvent(QResizeEvent* event) {
    KitLabel::resizeEvent(event);
    fit();
}

void FittingLabel::fit() {
    // setFont and setText can cause a resize, which would run fit again from inside itself.
    if (m_fitting) {
        return;
    }
    m_fitting = true;
    const QFont full = pixelFont(font(), m_pixelSize, QFont::Weight(font().weight()));
    const double textWidth = QFontMetricsF(full).horizontalAdvance(m_fullText);
    const int size = fittingPixelSize(textWidth, width(), m_pixelSize, m_minimumScale);
    const QFont shown = pixelFont(font(), size, QFont::Weight(font().weight()));
    if (font() != shown) {
        setFont(shown);
    }
    setText(m_keptWhole ? m_fullText
                        : QFontMetrics(shown).elidedText(m_fullText, Qt::ElideRight, width()));
    m_fitting = false;
}

} // namespace vantora
