#include "ui/kit/LineLimitedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

#include "ui/kit/PlainText.h"

namespace vantora {

LineLimitedLabel::LineLimitedLabel(const QString& text, int maxLines, TextStyle style,
                                   DynamicColor colour, QWidget* parent)
    : KitLabel(text, style, std::move(colour), parent)
    , m_fullText(text)
    , m_maxLines(maxLines) {
    setWordWrap(true);
    setToolTip(PlainText::toolTip(text));
}

void LineLimitedLabel::setFullText(const QString& text) {
    if (text == m_fullText) {
        return;
    }
    m_fullText = text;
    setToolTip(PlainText::toolTip(text));
    updateGeometry();
    fit();
}

QString LineLimitedLabel::fitLines(const QString& text, const QFont& font, int width,
                                   int maxLines) {
    if (width <= 0 || maxLines <= 0) {
        return text;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = -1;
    int lines = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines == maxLines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        ++lines;
    }
    layout.endLayout();
    if (!more) {
        return text;
    }
    // The last line that shows takes the rest of the text, cut to the width with an ellipsis.
    const QString rest = text.mid(lastStart).replace(u'\n', u' ');
    return text.left(lastStart) +
           QFontMetrics(font).elidedText(rest + QStringLiteral("…"), Qt::ElideRight, width);
}

QSize LineLimitedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(m_fullText) + margins.left() + margins.right() + 1,
            metrics.height() + margins.top() + margins.bottom()};
}

void LineLimitedLabel::fit() {
    const QString fitted = fitLines(m_fullText, font(), contentsRect().width(), m_maxLines);
    if (text() != fitted) {
        setText(fitted);
    }
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event) {
    KitLabel::resizeEvent(event);
    fit();
}

void LineLimitedLabel::changeEvent(QEvent* event) {
    KitLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fit();
    }
}

} // namespace vantora
