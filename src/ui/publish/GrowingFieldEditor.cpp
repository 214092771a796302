/*
 * Makes a multi-line editor behave as a form field whose height follows its wrapped text. Changes
 * of the text, of the document's size and of the widget's size lead to fitLines(), which sets the
 * fixed height and the scroll bar policy. Typing and pasting are reported through edited(), while
 * setText() raises m_settingText to keep the caller's own text from being reported. The rounded
 * box is painted on the viewport beneath the text, so focus changes and scrolling ask for a full
 * repaint.
 */
#include "ui/publish/GrowingFieldEditor.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

GrowingFieldEditor::GrowingFieldEditor(QWidget* parent)
    : MultiLineEditor(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(5);
    // The box is drawn in the kit's colours, resolved at each paint so it follows the appearance.
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitLines();
        // The height is fitted for text from either source; the flag holds back just the signal.
        if (!m_settingText) {
            emit edited(toPlainText());
        }
    });
    // Wrapping can change the number of lines without any change of text, for instance when the
    // field becomes narrower.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitLines(); });
    fitLines();
}

void GrowingFieldEditor::setText(const QString& text) {
    if (toPlainText() == text) {
        return;
    }
    // setPlainText() emits textChanged before it returns, so the flag needs to be up for this one
    // call. It also drops the undo history, another reason to skip an equal text above.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

// Two shown lines at a line spacing of 17, with no frame and a document margin of 5, give 2 * 17 +
// 0 + 10 = 44 pixels.
QSize GrowingFieldEditor::sizeHint() const {
    const int frame = 2 * frameWidth();
    const int margin = 2 * int(document()->documentMargin());
    return {200, m_shownLines * fontMetrics().lineSpacing() + frame + margin};
}

void GrowingFieldEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    MultiLineEditor::keyPressEvent(event);
}

void GrowingFieldEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        return;
    }
    QString text = source->text();
    // The pair goes first so that it becomes one space: "a\r\nb" turns into "a b", where replacing
    // the single characters first would leave two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char(' '));
    text.replace(QChar(QChar::LineSeparator), QLatin1Char(' '));
    insertPlainText(text);
}

void GrowingFieldEditor::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before the base class opens its own on the same
        // viewport, as Qt allows one active painter per widget. Drawing first also puts the box
        // below the text.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const QRect box = viewport()->rect();
        // A field that cannot be edited loses its raised fill and keeps only its outline.
        if (isEnabled()) {
            fillRounded(painter, box, 6, Palette::surface().resolve(pal));
        }
        if (hasFocus()) {
            strokeRoundedInside(painter, box, 6, hueSolid(Hue::accent).resolve(pal), 2);
        } else {
            strokeRoundedInside(painter, box, 6, Palette::separator().resolve(pal), 1);
        }
    }
    QPlainTextEdit::paintEvent(event);
}

void GrowingFieldEditor::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // The outline's colour and width depend on focus, so the whole box is repainted, not just the
    // area around the cursor.
    viewport()->update();
}

void GrowingFieldEditor::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void GrowingFieldEditor::scrollContentsBy(int dx, int dy) {
    QPlainTextEdit::scrollContentsBy(dx, dy);
    // Scrolling moves pixels; the box must stay where it is.
    viewport()->update();
}

void GrowingFieldEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fitLines();
}

void GrowingFieldEditor::fitLines() {
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A paragraph that is empty or not laid out yet still takes up one line. Text wrapped to 5
        // lines gives lines = 5 and shown = 3, and the scroll bar becomes available.
        lines += std::max(1, layout != nullptr ? layout->lineCount() : 1);
    }
    const int shown = std::clamp(lines, 1, maxLines);
    // Within three lines everything shows, so a scroll bar would only take room from the text.
    // Set only when it changes: setting it lays the editor's scroll bars and viewport out again.
    const Qt::ScrollBarPolicy policy =
        lines > maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy) {
        setVerticalScrollBarPolicy(policy);
    }
    // Ends the recursion: setFixedHeight() below can cause a resize, which calls fitLines() again.
    // The height is compared too, because a new font can change it while the line count stays the
    // same.
    if (shown == m_shownLines && height() == sizeHint().height()) {
        return;
    }
    // Must be set before the height, since sizeHint() computes from it.
    m_shownLines = shown;
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

} // namespace vantora
