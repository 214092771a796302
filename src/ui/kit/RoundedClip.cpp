#include "ui/kit/RoundedClip.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>

#include "ui/kit/KitPaint.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

RoundedClip::RoundedClip(QWidget* panel, double radius, DynamicColor border, double borderWidth,
                         Behind behind)
    : QWidget(panel)
    , m_radius(radius)
    , m_border(std::move(border))
    , m_borderWidth(borderWidth)
    , m_behind(std::move(behind)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    panel->installEventFilter(this);
    setGeometry(panel->rect());
    raise();
}

void RoundedClip::invalidate() {
    m_edge = QImage();
    update();
}

bool RoundedClip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
            // A part the panel gains later would otherwise lie over the corners.
            raise();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const QImage& RoundedClip::edge(double dpr, bool dark) {
    QWidget* panel = parentWidget();
    // What lies behind depends on where the panel stands in its parent and on the parent's size.
    const QRect key(panel->pos(), panel->parentWidget() ? panel->parentWidget()->size() : QSize());
    if (!m_edge.isNull() && m_edgeFor == key && m_edgeDark == dark &&
        m_edge.devicePixelRatio() == dpr && m_edge.size() == (QSizeF(size()) * dpr).toSize()) {
        return m_edge;
    }
    m_edgeFor = key;
    m_edgeDark = dark;
    m_edge = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_edge.setDevicePixelRatio(dpr);
    m_edge.fill(Qt::transparent);
    QPainter painter(&m_edge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(-panel->pos());
    if (m_behind) {
        m_behind(painter);
    }
    painter.restore();
    // The inside of the rounded rectangle is the panel's own: cleared, with a smooth edge.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    fillRounded(painter, QRectF(rect()), m_radius, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    strokeRoundedInside(painter, QRectF(rect()), m_radius, m_border.resolve(dark), m_borderWidth);
    return m_edge;
}

void RoundedClip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const double dpr = painter.device()->devicePixelRatioF();
    const QImage& image = edge(dpr, KitPaint::isDark(this));
    // Only the parts that changed are drawn again; the image already holds the corners.
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), image);
}

} // namespace vantora
