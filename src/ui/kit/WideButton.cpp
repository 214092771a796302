/*
 * Paints a capsule button by hand and handles its presses, hover fade and busy spinner. Setters
 * store state and ask for a repaint, and paintEvent() reads it all back: the colours come from
 * fill() and ink(), the blend between resting and hovered from HoverFade, the spinner's angle from
 * a timer that runs only while busy. Return can reach it in three ways: as a key press on the
 * focused button, through shortcuts made by bindReturn(), or by a direct call to pressForReturn().
 */
#include "ui/kit/WideButton.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QTimerEvent>

#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

WideButton::WideButton(const QString& title, Kind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_fade(new HoverFade(this)) {
    connect(m_fade, &HoverFade::changed, this, qOverload<>(&QWidget::update));
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(pixelFont(font(), 14, QFont::Medium));
}

void WideButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void WideButton::setMark(std::function<void(QPainter&, const QRectF&)> mark) {
    m_mark = std::move(mark);
    // sizeHint() counts the mark's room, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void WideButton::setBusy(bool busy) {
    // Without this a repeated setBusy(true) would start a second timer and lose the first one's
    // id, leaving it running with nothing to stop it.
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    if (busy) {
        // A tick every 80 ms turns the spinner by 30 degrees, so a full turn takes 12 ticks, or
        // 0.96 seconds.
        m_spinTimer = startTimer(80);
    } else if (m_spinTimer != 0) {
        killTimer(m_spinTimer);
        m_spinTimer = 0;
    }
    update();
}

void WideButton::bindReturn(QWidget* scope) {
    m_returnBound = true;
    // Qt has separate codes for the main Return key and the keypad's Enter, so each gets its own
    // shortcut.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), scope);
        // The shortcut answers while the focus is on the scope or on a widget inside it, not
        // elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &WideButton::pressForReturn);
    }
}

bool WideButton::pressForReturn() {
    // Shortcuts belong to the scope and not to the button, so they can fire while it is hidden or
    // busy; those cases are turned away here.
    if (!m_returnBound || !isEnabled() || !isVisible() || m_busy) {
        return false;
    }
    click();
    return true;
}

DynamicColor WideButton::fill(Kind kind, bool hovering, bool pressed) {
    switch (kind) {
    case Kind::prominent:
        // Pressed is tested before hovering, since a button held down by the mouse is normally
        // hovered too.
        if (pressed) {
            return Palette::accentPressed();
        }
        return hovering ? Palette::accentHover() : Palette::accentFill();
    case Kind::secondary:
        return (pressed || hovering) ? Palette::controlFillActive() : Palette::controlFill();
    case Kind::outlined:
        if (pressed) {
            return Palette::controlFillActive();
        }
        return hovering ? Palette::controlFill() : Palette::surface();
    }
    return Palette::surface();
}

DynamicColor WideButton::ink(Kind kind) {
    if (kind == Kind::prominent) {
        return Palette::onSolid();
    }
    return Palette::textPrimary();
}

QSize WideButton::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // 48 is the padding of both ends and 23 is the 15-pixel mark with a gap of 8: a title 100 wide
    // asks for 148, or 171 with a mark.
    return {textWidth + 48 + (m_symbol.isEmpty() && !m_mark && !m_busy ? 0 : 23), 40};
}

void WideButton::keyPressEvent(QKeyEvent* event) {
    // The helper sees the key first; what it does not take goes to the base class, which handles
    // Space.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void WideButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    // The half-pixel inset puts the centre of a 1-pixel outline in the middle of the edge pixels,
    // so it is drawn sharp and not cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = KitPaint::capsule(box);
    // Pressing shows at once; the pointer's coming and going fades.
    const QColor background =
        isDown() ? fill(m_kind, true, true).resolve(dark)
                 : HoverFade::blend(fill(m_kind, false, false).resolve(dark),
                                    fill(m_kind, true, false).resolve(dark), m_fade->amount());
    painter.fillPath(shape, background);
    if (m_kind == Kind::outlined) {
        painter.setPen(QPen(Palette::stroke().resolve(dark), 1));
        painter.drawPath(shape);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Palette::focusIndicator().resolve(dark), 2));
        painter.drawPath(KitPaint::capsule(box.adjusted(1, 1, -1, -1)));
        if (m_kind == Kind::prominent) {
            // The ring is close to the accent fill: a line in the title's colour inside it
            // shows the focus there.
            painter.setPen(QPen(ink(m_kind).resolve(dark), 1.5));
            // This line runs 3.5 pixels in from the edge and covers 2.75 to 4.25, just clear of
            // the focus ring, which covers 0.5 to 2.5.
            painter.drawPath(KitPaint::capsule(box.adjusted(3, 3, -3, -3)));
        }
    }
    const QColor inkColour = ink(m_kind).resolve(dark);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const bool hasMark = m_busy || m_mark || !m_symbol.isEmpty();
    const double total = textWidth + (hasMark ? 23 : 0);
    // Mark and title are centred as one group: at width 300 with a title of 100, the mark starts
    // at 88.5 and the title at 111.5.
    double x = (width() - total) / 2.0;
    if (hasMark) {
        const QRectF mark(x, (height() - 15) / 2.0, 15, 15);
        // Busy comes before a custom mark, and a custom mark before a symbol; they share one
        // square, so the title does not move when one replaces another.
        if (m_busy) {
            painter.save();
            // Moving the origin to the square's centre makes the arc turn about itself; save and
            // restore keep the rotation away from the title.
            painter.translate(mark.center());
            painter.rotate(m_spinAngle);
            painter.setPen(QPen(inkColour, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, so this is three quarters of a
            // circle.
            painter.drawArc(QRectF(-6, -6, 12, 12), 0, 270 * 16);
            painter.restore();
        } else if (m_mark) {
            m_mark(painter, mark);
        } else {
            SymbolProvider::paint(painter, mark, m_symbol, inkColour);
        }
        x += 23;
    }
    painter.setPen(inkColour);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

void WideButton::setMotionPreference(const MotionPreference* motion) {
    m_fade->setMotionPreference(motion);
}

void WideButton::enterEvent(QEnterEvent* event) {
    m_fade->setHovering(true);
    QAbstractButton::enterEvent(event);
}

void WideButton::leaveEvent(QEvent* event) {
    m_fade->setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void WideButton::timerEvent(QTimerEvent* event) {
    // QAbstractButton runs timers of its own, so other ids are passed on. While idle m_spinTimer
    // is 0, which is no running timer's id.
    if (event->timerId() == m_spinTimer) {
        m_spinAngle = (m_spinAngle + 30) % 360;
        update();
        return;
    }
    QAbstractButton::timerEvent(event);
}

} // namespace vantora
