#include "ui/kit/AnywhereWrapLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QPainter>
#include <QTextLayout>

namespace vantora {

namespace {

// The text as a text layout takes it: a line break in the text stays a line break.
QString anywhereWrapLayoutText(QString text) {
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

int AnywhereWrapLabel::layOut(QTextLayout& layout, int width) const {
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    const QList<int> lengths = lineLengths(std::max(1, width));
    layout.beginLayout();
    double y = 0;
    const double lineWidth = std::max(1, width);
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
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
    return layOut(layout, width - margins.left() - margins.right()) + margins.top() +
           margins.bottom();
}

QSize AnywhereWrapLabel::sizeHint() const {
    // As wide as the text's longest line, as most labels ask; the layout may give less.
    const QMargins margins = contentsMargins();
    int widest = 0;
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    }
    const int width = widest + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize AnywhereWrapLabel::minimumSizeHint() const {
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

void AnywhereWrapLabel::paintEvent(QPaintEvent*) {
    const QRect box = contentsRect();
    QTextLayout layout(anywhereWrapLayoutText(text()));
    layOut(layout, box.width());
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, box.topLeft());
}

} // namespace vantora
