/*
 * Holds a content widget in a scroll area, centred vertically between two stretches, over the
 * canvas colour. The colour is worked out from the widget's palette at construction and again
 * whenever that palette changes.
 */
#include "ui/kit/CenteredState.h"

#include <QEvent>
#include <QVBoxLayout>

#include "ui/kit/Palette.h"

namespace vantora {

CenteredState::CenteredState(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
    , m_content(content) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes over this wrapper and the layout reparents the content into it, so the
    // content is deleted along with the area.
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->addStretch(1);
    layout->addWidget(content);
    layout->addStretch(1);
    setWidget(inner);
    // This has to follow setWidget(), which turns on the wrapper's own background fill; painting
    // the canvas turns it off again so the viewport shows through.
    paintCanvas();
}

void CenteredState::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        paintCanvas();
    }
}

void CenteredState::paintCanvas() {
    const QColor canvas = Palette::canvas().resolve(palette());
    QPalette tuned = viewport()->palette();
    if (tuned.color(QPalette::Window) == canvas) {
        return;
    }
    tuned.setColor(QPalette::Window, canvas);
    viewport()->setPalette(tuned);
    viewport()->setAutoFillBackground(true);
    widget()->setAutoFillBackground(false);
}

} // namespace vantora
