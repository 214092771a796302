#include "ui/kit/PageVeil.h"

#include <algorithm>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vantora {

// The cover is the page's sibling, not its child: a page that lays every child out as one of its
// panes (a splitter) would give the cover a pane of its own and squeeze its real ones.
PageVeil::PageVeil(QWidget* page)
    : QWidget(page->parentWidget())
    , m_page(page) {
    Q_ASSERT(page->parentWidget() != nullptr);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(page->geometry());
    page->installEventFilter(this);
    connect(page, &QObject::destroyed, this, &QObject::deleteLater);
    setVisible(page->isVisible());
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
    if (watched == m_page) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            setGeometry(m_page->geometry());
            break;
        case QEvent::Show:
            show();
            raise();
            break;
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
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
