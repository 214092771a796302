#include "ui/kit/KitLabel.h"

#include <algorithm>
#include <utility>

#include <QEvent>

#include "ui/kit/HeadingAccessible.h"

namespace vantora {

KitLabel::KitLabel(const QString& text, TextStyle style, DynamicColor colour, QWidget* parent)
    : QLabel(parent)
    , m_colour(std::move(colour)) {
    // A widget takes its parent's text role unless it names its own; inside a button that is the
    // button's text colour, which would paint over the label's.
    setForegroundRole(QPalette::WindowText);
    setTextFormat(Qt::PlainText);
    setText(text);
    applyTextStyle(this, style);
    applyColour();
}

void KitLabel::setColour(DynamicColor colour) {
    m_colour = std::move(colour);
    applyColour();
}

void KitLabel::setPixelFont(int pixelSize, QFont::Weight weight) {
    setFont(pixelFont(font(), pixelSize, weight));
}

void KitLabel::setHeading(bool heading) {
    if (heading == m_heading) {
        return;
    }
    m_heading = heading;
    followHeadingMark(*this);
}

int KitLabel::heightForWidth(int width) const {
    Shape now{text(), font(), contentsMargins(), margin(), indent(), wordWrap(), alignment()};
    if (!(now == m_measured)) {
        m_measured = std::move(now);
        m_heightCount = 0;
    }
    // The latest asked first: a layout pass asks at the width the label has and at widths of
    // its hint, which may be new on every pass, and those must not push the first out.
    const auto begin = m_heights.begin();
    const auto end = begin + m_heightCount;
    const auto found =
        std::find_if(begin, end, [width](const std::pair<int, int>& one) { return one.first == width; });
    if (found != end) {
        std::rotate(begin, found, found + 1);
        return m_heights[0].second;
    }
    const int height = QLabel::heightForWidth(width);
    m_heightCount = std::min(m_heightCount + 1, int(m_heights.size()));
    std::move_backward(begin, begin + m_heightCount - 1, begin + m_heightCount);
    m_heights[0] = {width, height};
    return height;
}

void KitLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColour();
    }
}

void KitLabel::applyColour() {
    const QColor wanted = m_colour.resolve(palette());
    if (palette().color(QPalette::WindowText) == wanted) {
        return;
    }
    QPalette p = palette();
    p.setColor(QPalette::WindowText, wanted);
    p.setColor(QPalette::Text, wanted);
    setPalette(p);
}

} // namespace vantora
