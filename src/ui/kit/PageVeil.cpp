#include "ui/kit/PageVeil.h"

#include <algorithm>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vantora {

PageVeil::PageVeil(QWidget* page)
    : QWidget(page) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(page->rect());
    page->installEventFilter(this);
    show();
    raise();
}

void PageVeil::setCover(double cover) {
    cover = std::clamp(cover, 0.0, 1.0);
    if (cover != m_cover) {
        m_cover = cover;
        update();
    }
}

bool PageVeil::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A part the page adds while it fades in would otherwise show through at once.
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PageVeil::paintEvent(QPaintEvent* event) {
    if (m_cover <= 0) {
        return;
    }
    QColor background = palette().color(QPalette::Window);
    background.setAlphaF(float(m_cover * background.alphaF()));
    QPainter painter(this);
    painter.fillRect(event->rect(), background);
}

} // namespace vantora
