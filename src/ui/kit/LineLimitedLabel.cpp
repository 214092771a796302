#include "ui/kit/LineLimitedLabel.h"

#include <utility>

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

namespace {

struct LaidLines {
    QList<std::pair<int, int>> shown;
    // Whether a line follows the last that shows, and whether another follows that one: then
    // every line that shows, and the one that runs past them, lie whole inside the text laid out.
    bool more = false;
    bool beyond = false;
};

LaidLines layLines(const QString& text, const QFont& font, int width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    // A word wider than the line (a pasted link) breaks inside itself rather than run past the
    // label's edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    LaidLines laid;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (laid.more) {
            laid.beyond = true;
            break;
        }
        if (laid.shown.size() == maxLines) {
            laid.more = true;
            continue;
        }
        laid.shown.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return laid;
}

} // namespace

QString LineLimitedLabel::fitLines(const QString& text, const QFont& font, int width,
                                   int maxLines) {
    if (width <= 0 || maxLines <= 0) {
        return text;
    }
    // A long text (a field typed into, quoted whole) is laid out from its start only as far as
    // the lines that show need: a layout of all of it at every keystroke makes typing crawl.
    QString piece;
    LaidLines laid;
    for (qsizetype reach = 512;; reach *= 4) {
        piece = text.size() <= reach ? text : text.left(reach);
        laid = layLines(piece, font, width, maxLines);
        if (piece.size() == text.size() || laid.beyond) {
            break;
        }
    }
    if (laid.shown.isEmpty()) {
        return text;
    }
    QString fitted;
    for (qsizetype index = 0; index + 1 < laid.shown.size(); ++index) {
        const auto [start, length] = laid.shown.at(index);
        fitted += text.mid(start, length);
        // A break inside a word is written out, so the label breaks there too.
        const QChar last = length > 0 ? text.at(start + length - 1) : QChar(u' ');
        if (!last.isSpace() && start + length < text.size() && !text.at(start + length).isSpace()) {
            fitted += u'\n';
        }
    }
    if (!laid.more) {
        return fitted + text.mid(laid.shown.last().first);
    }
    // The last line that shows takes the rest of the text, cut to the width with an ellipsis;
    // the piece laid out already runs past that width.
    const QString rest = piece.mid(laid.shown.last().first);
    return fitted + QFontMetrics(font).elidedText(QString(rest).replace(u'\n', u' ') +
                                                      QStringLiteral("…"),
                                                  Qt::ElideRight, width);
}

QSize LineLimitedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {wholeWidth() + margins.left() + margins.right() + 1,
            metrics.height() + margins.top() + margins.bottom()};
}

int LineLimitedLabel::wholeWidth() const {
    if (m_wholeWidth < 0 || m_measuredText != m_fullText || m_measuredFont != font()) {
        m_measuredText = m_fullText;
        m_measuredFont = font();
        m_wholeWidth = QFontMetrics(font()).horizontalAdvance(m_fullText);
    }
    return m_wholeWidth;
}

QSize LineLimitedLabel::minimumSizeHint() const {
    // Any width will do: the text is fitted to the one it is given.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(QStringLiteral("MMMM…")) + margins.left() + margins.right(),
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
