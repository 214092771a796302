/*
 * Draws and sizes a capsule button by itself, using QPushButton for clicks, focus and
 * default-button behaviour. The static functions turn a kind and state into colours, opacity and
 * padding; sizeHint and paintEvent both build on them and on pillFont, so the measured size fits
 * what is drawn. Entering and leaving drive one animation from 0 to 1, whose every step asks for a
 * repaint, and paintEvent blends the resting and hover fills by its value.
 */
#include "ui/kit/PillButton.h"

#include <cmath>

#include <QPainter>

#include "platform/MotionPreference.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {
namespace {

constexpr int symbolGap = 6;

const DynamicColor& white() {
    return Palette::onSolid();
}

// Blends each channel, alpha included, in a straight line: t 0 gives a and 1 gives b. Halfway
// between opacities 0.12 and 0.20 is 0.16.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

PillButton::PillButton(const QString& title, Kind kind, QWidget* parent)
    : QPushButton(parent),
      m_kind(kind) {
    // QPushButton turns auto-default on by itself inside a QDialog, where Return could then press
    // whichever pill has focus or comes first.
    setAutoDefault(false);
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PillButton::setSymbol(const QString& symbol, bool iconOnly) {
    m_symbol = symbol;
    // Without a symbol, icon-only would leave an empty capsule, so the title is kept.
    m_iconOnly = iconOnly && !symbol.isEmpty();
    const QString titleTip = m_iconOnly ? PlainText::toolTip(text()) : QString();
    // Only an empty tooltip, or the one this method set last time, is replaced. Going back from
    // icon-only therefore clears the title's tooltip but leaves one the caller set.
    if (toolTip().isEmpty() || toolTip() == m_titleTip) {
        setToolTip(titleTip);
    }
    m_titleTip = titleTip;
    updateGeometry();
    update();
}

void PillButton::setCompact(bool compact) {
    m_compact = compact;
    updateGeometry();
    update();
}

void PillButton::setKind(Kind kind) {
    if (m_kind == kind) {
        return;
    }
    m_kind = kind;
    // Kind affects colours and never the size, so a repaint is enough; setCompact changes font and
    // padding and has to update the geometry too.
    update();
}

// Only secondary and prominent react to hover or press. For the other kinds both ends of the hover
// fade are the same colour, so the fade is invisible.
const DynamicColor& PillButton::fill(Kind kind, bool hovering, bool pressed) {
    switch (kind) {
    case Kind::secondary:
        return hovering || pressed ? Palette::controlFillActive() : Palette::controlFill();
    case Kind::tinted:
        return Palette::accentSelection();
    case Kind::prominent:
        if (pressed) {
            return Palette::accentPressed();
        }
        return hovering ? Palette::accentHover() : Palette::accentFill();
    case Kind::success:
        return Palette::successFill();
    case Kind::destructive:
        break;
    }
    return Palette::dangerFill();
}

const DynamicColor& PillButton::ink(Kind kind) {
    // Deeper than the accent text, for the accent selection wash behind it.
    static const DynamicColor accentInk = DynamicColor::rgb(0, 90, 190, 1, 140, 195, 255, 1);
    switch (kind) {
    case Kind::secondary:
        return Palette::textPrimary();
    case Kind::tinted:
        return accentInk;
    case Kind::prominent:
    case Kind::destructive:
    case Kind::success:
        break;
    }
    return white();
}

double PillButton::opacity(Kind kind, bool enabled) {
    return enabled || kind == Kind::tinted ? 1.0 : 0.45;
}

QMargins PillButton::padding(bool compact, bool iconOnly) {
    const int side = iconOnly ? 6 : (compact ? 10 : 12);
    const int vertical = compact ? 4 : 6;
    return {side, vertical, side, vertical};
}

QFont PillButton::pillFont() const {
    return pixelFont(font(), fontPixelSize(m_compact), QFont::Medium);
}

// Must add up the same parts paintEvent lays out. With a font height of 15 and a title 40.2 wide,
// a regular pill with a symbol needs 12 + 6 + 40.2, rounded up to 59, plus 24 of padding: 83 by
// 27.
QSize PillButton::sizeHint() const {
    const QFontMetricsF metrics(pillFont());
    double w = 0;
    if (!m_symbol.isEmpty()) {
        w += metrics.height() * 0.8;
    }
    if (!m_iconOnly) {
        w += (m_symbol.isEmpty() ? 0 : symbolGap) + metrics.horizontalAdvance(text());
    }
    const QMargins pad = padding(m_compact, m_iconOnly);
    return {static_cast<int>(std::ceil(w)) + pad.left() + pad.right(),
            static_cast<int>(std::ceil(metrics.height())) + pad.top() + pad.bottom()};
}

void PillButton::setHovering(bool hovering) {
    if (m_hovering == hovering) {
        return;
    }
    m_hovering = hovering;
    const MotionToken& token = Motion::forHover(m_motion != nullptr && m_motion->reduced());
    // A fade cut short turns round from where it stands: leaving at 0.4 runs from 0.4 to 0,
    // without a jump to full hover first. Without a motion preference, motion counts as not
    // reduced.
    const double from = m_hover.state() == QAbstractAnimation::Running
                            ? m_hover.currentValue().toDouble()
                            : (hovering ? 0.0 : 1.0);
    runMotion(m_hover, from, hovering ? 1.0 : 0.0, token);
}

void PillButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    setHovering(true);
}

void PillButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    setHovering(false);
}

void PillButton::keyPressEvent(QKeyEvent* event) {
    if (!pressOnReturn(*this, *event)) {
        QPushButton::keyPressEvent(event);
    }
}

bool PillButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity(m_kind, isEnabled()));
    const QPalette& pal = palette();
    QColor background;
    // A press shows at once, with no fade, and overrides the hover blend.
    if (isDown()) {
        background = fill(m_kind, m_hovering, true).resolve(pal);
    } else {
        // The animation's value counts only while it runs; at rest the hover flag decides, which
        // also covers a button never yet hovered.
        const double t = m_hover.state() == QAbstractAnimation::Running
                             ? m_hover.currentValue().toDouble()
                             : (m_hovering ? 1.0 : 0.0);
        background = mix(fill(m_kind, false, false).resolve(pal),
                         fill(m_kind, true, false).resolve(pal), t);
    }
    const QRectF body = QRectF(rect());
    painter.fillPath(KitPaint::capsule(body), background);
    if (hasFocus()) {
        // The ring stands out from the ground round the button; on a filled button, where it
        // would be close to the fill, a line in the title's colour inside it shows the focus.
        const bool filled = m_kind == Kind::prominent || m_kind == Kind::destructive ||
                            m_kind == Kind::success;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Palette::focusIndicator().resolve(pal), 2));
        // Inset by half the 2-pixel pen, so the ring covers the outer 2 pixels and is not cut off
        // at the widget's edge. The inner line, 1.5 wide and inset by 3, covers 2.25 to 3.75 and
        // so stays clear of it.
        painter.drawPath(KitPaint::capsule(body.adjusted(1, 1, -1, -1)));
        if (filled) {
            painter.setPen(QPen(ink(m_kind).resolve(pal), 1.5));
            painter.drawPath(KitPaint::capsule(body.adjusted(3, 3, -3, -3)));
        }
    }
    const QColor inkColour = ink(m_kind).resolve(pal);
    const QFont f = pillFont();
    const QFontMetricsF metrics(f);
    const QMargins pad = padding(m_compact, m_iconOnly);
    double x = pad.left();
    if (!m_symbol.isEmpty()) {
        const double side = metrics.height() * 0.8;
        SymbolProvider::paint(painter, QRectF(x, (height() - side) / 2, side, side), m_symbol,
                              inkColour);
        x += side + symbolGap;
    }
    if (!m_iconOnly) {
        painter.setFont(f);
        painter.setPen(inkColour);
        // The box runs to the widget's edge, past the right padding, which leaves slack so that
        // rounding does not clip the last letter.
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
    }
}

} // namespace vantora
