#include "ui/kit/LinkButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

LinkButton::LinkButton(const QString& title, QWidget* parent, int pixelSize, QFont::Weight weight)
    : QAbstractButton(parent) {
    setText(title);
    setFont(pixelFont(font(), pixelSize, weight));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor ink = hueSolid(Hue::accent).resolve(palette());
    if (!isEnabled()) {
        ink.setAlphaF(0.4);
    } else if (isDown()) {
        ink = ink.darker(130);
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        painter.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
    }
}

} // namespace vantora
