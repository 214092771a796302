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
    for (int i = 0; i < m_heightCount; ++i) {
        if (m_heights[size_t(i)].first == width) {
            return m_heights[size_t(i)].second;
        }
    }
    const int height = QLabel::heightForWidth(width);
    std::move_backward(m_heights.begin(), m_heights.end() - 1, m_heights.end());
    m_heights[0] = {width, height};
    m_heightCount = std::min(m_heightCount + 1, int(m_heights.size()));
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
