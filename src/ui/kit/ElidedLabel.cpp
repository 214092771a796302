#include "ui/kit/ElidedLabel.h"

#include <cmath>

#include <QCache>
#include <QEvent>
#include <QFontMetricsF>

#include "ui/kit/PlainText.h"

namespace vantora {

namespace {

// The width of a line in a font. Shaping a line costs far more than looking it up, and for a
// colour emoji such as a flag it decodes the glyph's image each time; a grid of cards shows the
// same lines over and over, so each is measured once and shared.
qreal elidedLabelWidth(const QFont& font, const QString& text) {
    static QCache<QString, qreal> widths(4096);
    const QString key = font.key() + QChar(u'\x1f') + text;
    if (const qreal* known = widths.object(key)) {
        return *known;
    }
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    widths.insert(key, new qreal(width));
    return width;
}

// A one-line label's heights, as the label asks for them and at least: they depend on the
// font, the line shown and the space round it, and asking the label shapes the line again.
struct ElidedLabelHeights {
    int hint = 0;
    int minimum = 0;
};

QCache<QString, ElidedLabelHeights>& elidedLabelHeights() {
    static QCache<QString, ElidedLabelHeights> heights(4096);
    return heights;
}

} // namespace

ElidedLabel::ElidedLabel(TextStyle style, DynamicColor colour, QWidget* parent)
    : KitLabel(QString(), style, std::move(colour), parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    if (m_fullText == text) {
        return;
    }
    m_fullText = text;
    m_fullWidth.reset();
    m_cutWidth.reset();
    updateGeometry();
    elide();
}

qreal ElidedLabel::fullWidth() const {
    if (!m_fullWidth) {
        m_fullWidth = elidedLabelWidth(font(), m_fullText);
    }
    return *m_fullWidth;
}

ElidedLabel::Heights ElidedLabel::heights() const {
    const QMargins around = contentsMargins();
    const QString key = font().key() + QChar(u'\x1f') +
                        QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(frameWidth())
                            .arg(around.top())
                            .arg(around.bottom())
                            .arg(around.left() + around.right())
                            .arg(margin())
                            .arg(indent())
                            .arg(int(alignment()))
                            .arg(minimumHeight()) +
                        QChar(u'\x1f') + text();
    if (const ElidedLabelHeights* known = elidedLabelHeights().object(key)) {
        return {known->hint, known->minimum};
    }
    const Heights measured{KitLabel::sizeHint().height(), KitLabel::minimumSizeHint().height()};
    elidedLabelHeights().insert(key, new ElidedLabelHeights{measured.hint, measured.minimum});
    return measured;
}

QSize ElidedLabel::sizeHint() const {
    return {static_cast<int>(std::ceil(fullWidth())) + 1, heights().hint};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, heights().minimum};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    KitLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    KitLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_fullWidth.reset();
        m_cutWidth.reset();
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide() {
    // A line that fits is shown whole without shaping it again; one cut at the same width as
    // before is cut the same way.
    if (fullWidth() <= width()) {
        m_cutWidth.reset();
    } else if (m_cutWidth != width()) {
        m_cut = QFontMetricsF(font()).elidedText(m_fullText, Qt::ElideRight, width());
        m_cutWidth = width();
    }
    const QString& shown = m_cutWidth ? m_cut : m_fullText;
    if (text() != shown) {
        setText(shown);
    }
    // The whole text stays a pointer's rest away whenever the line is cut.
    const QString tip = shown == m_fullText ? QString() : PlainText::toolTip(m_fullText);
    if (toolTip() != tip) {
        setToolTip(tip);
    }
}

} // namespace vantora
