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

int ElidedLabel::lineHeight() const {
    // Polished first, as the label's own hints are: the style may give it its font.
    ensurePolished();
    // One line is as tall at any width; a label measures its hint with no width at all.
    return heightForWidth(-1);
}

QSize ElidedLabel::sizeHint() const {
    return {static_cast<int>(std::ceil(fullWidth())) + 1, lineHeight()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, lineHeight()};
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
