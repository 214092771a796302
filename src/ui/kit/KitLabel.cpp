#include "ui/kit/KitLabel.h"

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
