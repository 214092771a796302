#include "ui/kit/ElidedLabel.h"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>

#include "ui/kit/PlainText.h"

namespace vantora {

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
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_fullText))) + 1,
            KitLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, KitLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    KitLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    KitLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide() {
    const QString shown = QFontMetricsF(font()).elidedText(m_fullText, Qt::ElideRight, width());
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
