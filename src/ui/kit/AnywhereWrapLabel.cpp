/*
 * Breaks, measures, draws and selects text through a QTextLayout built afresh for each request.
 * Measuring, painting and finding the character under the mouse all run through layOut(), so sizes
 * and positions agree with the lines drawn. The selection is a pair of indices into text(): the
 * mouse and keys move them and ask for a repaint, which paints the range between them in the
 * highlight colours.
 */
#include "ui/kit/AnywhereWrapLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace vantora {

namespace {

// The text as a text layout takes it: a line break in the text stays a line break.
QString anywhereWrapLayoutText(QString text) {
    // One character replaces one, so an index into the layout's text is the same index into
    // text(); the selection and linesAt() depend on that.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

AnywhereWrapLabel::AnywhereWrapLabel(const QString& text, TextStyle style, DynamicColor colour,
                                     QWidget* parent)
    : KitLabel(text, style, std::move(colour), parent) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AnywhereWrapLabel::textTop(int textHeight) const {
    // A row may give the label more height than its lines take (a taller button beside it):
    // the lines sit where the alignment asks, as a plain label's do.
    const QRect box = contentsRect();
    // Text taller than the box leaves no room, not a negative one, and starts at the top. With a
    // box of 40 and text of 18 the room is 22: bottom-aligned text starts 22 down, centred text
    // 11.
    const int room = std::max(0, box.height() - textHeight);
    if (alignment() & Qt::AlignBottom) {
        return box.top() + room;
    }
    if (alignment() & Qt::AlignVCenter) {
        return box.top() + room / 2;
    }
    return box.top();
}

int AnywhereWrapLabel::layOut(QTextLayout& layout, int width) const {
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    // Margins can leave a width of zero or less, so at least 1 is laid out.
    const QList<int> lengths = lineLengths(std::max(1, width));
    layout.beginLayout();
    double y = 0;
    const double lineWidth = std::max(1, width);
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Lines with a given length hold that many characters, and lines past the end of the list
        // wrap freely: lengths {5, 3} put the first eight characters of an unbroken text on two
        // lines and leave the rest to the width.
        if (line.lineNumber() < lengths.size()) {
            line.setNumColumns(lengths[line.lineNumber()], lineWidth);
        } else {
            line.setLineWidth(lineWidth);
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return int(std::ceil(y));
}

QList<int> AnywhereWrapLabel::lineLengths(int) const {
    return {};
}

int AnywhereWrapLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    QTextLayout layout(anywhereWrapLayoutText(text()));
    // At a width of 200 with margins of 10 on every side, the text wraps at 180 and 20 is added to
    // its height.
    return layOut(layout, width - margins.left() - margins.right()) + margins.top() +
           margins.bottom();
}

QSize AnywhereWrapLabel::sizeHint() const {
    // As wide as the text's longest line, as most labels ask; the layout may give less. The
    // width is the one the lines are laid out in, rounded up: a hint measured otherwise or
    // rounded down breaks the last word off onto a second line.
    const QMargins margins = contentsMargins();
    QTextLayout layout(anywhereWrapLayoutText(text()));
    // Wide enough that ordinary text ends a line only at its own breaks or where lineLengths()
    // says.
    layOut(layout, QWIDGETSIZE_MAX / 2);
    int widest = 0;
    for (int index = 0; index < layout.lineCount(); ++index) {
        widest = std::max(widest, int(std::ceil(layout.lineAt(index).naturalTextWidth())));
    }
    const int width = widest + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize AnywhereWrapLabel::minimumSizeHint() const {
    // Eight average characters, margins included, however long the words: at 7 pixels a character
    // the label can shrink to 56.
    const int width = fontMetrics().averageCharWidth() * 8;
    return {width, heightForWidth(width)};
}

QStringList AnywhereWrapLabel::linesAt(int width) const {
    const QMargins margins = contentsMargins();
    QTextLayout layout(anywhereWrapLayoutText(text()));
    layOut(layout, width - margins.left() - margins.right());
    QStringList lines;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        lines.append(text().mid(line.textStart(), line.textLength()));
    }
    return lines;
}

void AnywhereWrapLabel::setSelectable(bool selectable) {
    m_selectable = selectable;
    // An old selection is dropped with either setting. Click focus is what lets the copy and
    // select-all keys reach the label.
    m_anchor = m_position = 0;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    update();
}

QString AnywhereWrapLabel::selectedText() const {
    // Dragging backwards puts the position before the anchor: anchor 9 and position 4 give the
    // five characters from 4.
    const int from = std::min(m_anchor, m_position);
    return text().mid(from, std::max(m_anchor, m_position) - from);
}

int AnywhereWrapLabel::positionAt(const QPoint& point) const {
    const QRect box = contentsRect();
    QTextLayout layout(anywhereWrapLayoutText(text()));
    // The same width and top as paintEvent() uses, or a click would land on another character than
    // the one seen.
    const int top = textTop(layOut(layout, box.width()));
    const QPointF inside = point - QPoint(box.left(), top);
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        if (inside.y() < line.y() + line.height()) {
            // A point above the first line gives its start; one below the last line falls through
            // to the end of the text.
            return inside.y() < line.y() ? line.textStart() : line.xToCursor(inside.x());
        }
    }
    return int(text().size());
}

void AnywhereWrapLabel::copySelection() const {
    if (!selectedText().isEmpty()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

void AnywhereWrapLabel::mousePressEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton) {
        KitLabel::mousePressEvent(event);
        return;
    }
    m_anchor = m_position = positionAt(event->position().toPoint());
    update();
    event->accept();
}

void AnywhereWrapLabel::mouseMoveEvent(QMouseEvent* event) {
    // In a move event button() is always NoButton, so the held buttons are tested instead. The
    // anchor stays put.
    if (!m_selectable || !(event->buttons() & Qt::LeftButton)) {
        KitLabel::mouseMoveEvent(event);
        return;
    }
    m_position = positionAt(event->position().toPoint());
    update();
    event->accept();
}

void AnywhereWrapLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_selectable) {
        KitLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void AnywhereWrapLabel::keyPressEvent(QKeyEvent* event) {
    // With nothing selected the key is still taken, but the clipboard keeps what it had.
    if (m_selectable && event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (m_selectable && event->matches(QKeySequence::SelectAll)) {
        m_anchor = 0;
        m_position = int(text().size());
        update();
        event->accept();
        return;
    }
    KitLabel::keyPressEvent(event);
}

void AnywhereWrapLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_selectable) {
        KitLabel::contextMenuEvent(event);
        return;
    }
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QStringLiteral("Copy"), this, [this] { copySelection(); });
    copy->setEnabled(!selectedText().isEmpty());
    menu->addAction(QStringLiteral("Select All"), this, [this] {
        m_anchor = 0;
        m_position = int(text().size());
        update();
    });
    menu->popup(event->globalPos());
    event->accept();
}

void AnywhereWrapLabel::paintEvent(QPaintEvent*) {
    const QRect box = contentsRect();
    QTextLayout layout(anywhereWrapLayoutText(text()));
    const int top = textTop(layOut(layout, box.width()));
    QPainter painter(this);
    // A label in an inactive window keeps the active colour.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    QList<QTextLayout::FormatRange> selections;
    if (m_selectable && m_anchor != m_position) {
        QTextLayout::FormatRange selected;
        selected.start = std::min(m_anchor, m_position);
        selected.length = std::abs(m_anchor - m_position);
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    layout.draw(&painter, QPoint(box.left(), top), selections);
}

} // namespace vantora
