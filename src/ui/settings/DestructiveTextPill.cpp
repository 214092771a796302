/*
 * Draws a capsule-shaped text button itself, on top of QAbstractButton's click, focus and key
 * handling.
 */
#include "ui/settings/DestructiveTextPill.h"

#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

DestructiveTextPill::DestructiveTextPill(const QString& title, QWidget* parent)
    : QAbstractButton(parent) {
    setText(title);
    // sizeHint() measures with this font and paintEvent() draws with it, so the text fits the
    // capsule.
    setFont(pixelFont(font(), 12, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DestructiveTextPill::sizeHint() const {
    const QFontMetrics metrics(font());
    // Leaves 10 pixels on each side and 4 above and below: text 50 wide and 15 high gives 70 by
    // 23.
    return {metrics.horizontalAdvance(text()) + 20, metrics.height() + 8};
}

void DestructiveTextPill::keyPressEvent(QKeyEvent* event) {
    // Keys that pressOnReturn() does not take go to the base class, which handles Space.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void DestructiveTextPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so capsule, focus ring and text dim together.
    painter.setOpacity(opacity(isDown()));
    const QRectF body = QRectF(rect());
    painter.fillPath(KitPaint::capsule(body), hueWash(Hue::danger).resolve(palette()));
    if (hasFocus()) {
        painter.setPen(QPen(Palette::focusIndicator().resolve(palette()), 2));
        // Half of the 2-pixel pen falls outside its path, so the inset of 1 keeps the ring within
        // the widget.
        painter.drawPath(KitPaint::capsule(body.adjusted(1, 1, -1, -1)));
    }
    painter.setPen(hueColor(Hue::danger).resolve(palette()));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace vantora
