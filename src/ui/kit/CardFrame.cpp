/*
 * Paints a card with its shadow and moves it when the pointer enters or leaves. Enter and leave
 * events go through one hover setter, which starts an animation; each animation step stores the
 * current offset and asks for a repaint. The raised look switches at once with the hover state,
 * while the offset follows gradually.
 */
#include "ui/kit/CardFrame.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

CardFrame::CardFrame(int padding, QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this)) {
    const QMargins shadow = shadowMargins();
    // Children stay clear of both shadow and padding: the default padding of 20 gives margins of
    // 28, 24, 28 and 34.
    setContentsMargins(shadow.left() + padding, shadow.top() + padding, shadow.right() + padding,
                       shadow.bottom() + padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lift = value.toDouble();
        update();
    });
}

QMargins CardFrame::shadowMargins() {
    return {8, 4, 8, 14};
}

void CardFrame::setLifts(bool lifts) {
    m_lifts = lifts;
    setAttribute(Qt::WA_Hover, lifts);
    if (!lifts) {
        setHovering(false);
    }
}

QRectF CardFrame::cardRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowMargins()));
}

void CardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    // Only the painted rectangle is shifted, so the lift does not move the children or the layout.
    paintCard(painter, cardRect().translated(0, m_lift), radius, dark, raised());
}

void CardFrame::enterEvent(QEnterEvent*) {
    setHovering(true);
}

void CardFrame::leaveEvent(QEvent*) {
    setHovering(false);
}

void CardFrame::setHovering(bool hovering) {
    // Only the start of a hover is refused on a card that does not lift. The end must pass, or
    // turning lifting off under the pointer would leave the card hovering.
    if (!m_lifts && hovering) {
        return;
    }
    if (m_hovering == hovering) {
        return;
    }
    m_hovering = hovering;
    runMotion(*m_animation, m_lift, cardLiftOffset(m_lifts, m_hovering),
              Motion::forHover(m_reduceMotion));
}

} // namespace vantora
