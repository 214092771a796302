/*
 * Draws and runs a clickable sidebar row as a custom-painted button. Pointer, focus and state
 * changes are stored as flags, and paintEvent() works out the whole look from them, so a setter
 * that changes the look asks for a repaint. Two animations hold the levels of the hover fill and
 * of the shortcut hint; they run from their present value to 0 or 1 and are read back, clamped,
 * while painting. The hint waits for a delay after the pointer arrives and gives way to selection
 * and to the busy spinner.
 */
#include "ui/shell/SidebarSectionRow.h"

#include <algorithm>

#include <QKeyEvent>
#include <QEnterEvent>
#include <QKeySequence>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include "app/SidebarTexts.h"
#include "platform/MotionPreference.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/ButtonAccessible.h"

namespace vantora {

namespace {

constexpr int sectionRowHeight = 30;
constexpr int sectionRowPadding = 10;
constexpr int sectionRowSpacing = 10;
constexpr double sectionRowRadius = 8;

} // namespace

// The shortcut is used here for display and for the accessible description; no key binding is made
// from it.
SidebarSectionRow::SidebarSectionRow(const QString& title, const QString& symbol,
                                     const QString& shortcut, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_shortcutText(shortcut.isEmpty()
                         ? QString()
                         : QKeySequence(shortcut).toString(QKeySequence::NativeText)) {
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(SidebarTexts::rowAccessibilityHint(m_shortcutText));
    // Makes Qt send the HoverEnter and HoverLeave events that event() relies on while the row is
    // disabled.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The row takes focus by Tab and not by a click, so clicking a row leaves the focus where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hoverMotion = new QVariantAnimation(this);
    m_hoverMotion->setStartValue(0.0);
    // With both ends at 0 the animation has a valid current value of 0 before its first run, which
    // hoverLevel() may already read.
    m_hoverMotion->setEndValue(0.0);
    connect(m_hoverMotion, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_hintMotion = new QVariantAnimation(this);
    m_hintMotion->setObjectName(QStringLiteral("hintFade"));
    m_hintMotion->setStartValue(0.0);
    m_hintMotion->setEndValue(0.0);
    connect(m_hintMotion, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // setSelected(false) on a new row returns early because nothing changes, so the accessible
    // state has to be given its first value here.
    setAccessibleSelected(*this, false);
}

// Without a preference, or once it has been destroyed, setHovering() uses full motion.
void SidebarSectionRow::setMotionPreference(const MotionPreference* motion) {
    m_motion = motion;
}

double SidebarSectionRow::hoverLevel() const {
    // A spring overshoots its end a little; a fill cannot be more than full.
    return std::clamp(m_hoverMotion->currentValue().toDouble(), 0.0, 1.0);
}

// The hint depends on this flag as well: hintLevel() drops to 0 as soon as the row is selected,
// without waiting for a fade.
void SidebarSectionRow::setSelected(bool selected) {
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    setAccessibleSelected(*this, selected);
    update();
}

// Affects the painted pill alone. The row stays selected, keeps its accent icon and bold title,
// and reports itself as selected.
void SidebarSectionRow::setPillHidden(bool hidden) {
    if (m_pillHidden != hidden) {
        m_pillHidden = hidden;
        update();
    }
}

void SidebarSectionRow::setBusy(bool busy) {
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    // The spinner exists only while the row is busy. The position set here is a first one;
    // paintEvent() places it again for the width the row has then.
    if (busy && !m_spinner) {
        m_spinner = new MiniSpinner(12, this);
        m_spinner->move(width() - sectionRowPadding - m_spinner->width(),
                        (sectionRowHeight - m_spinner->height()) / 2);
        // A child made after its parent is already on screen stays hidden until it is shown.
        m_spinner->show();
    } else if (!busy && m_spinner) {
        // m_spinner is a QPointer and turns null by itself here, so the next busy spell makes a
        // new spinner.
        delete m_spinner;
    }
    update();
}

// Answers for the settled state: it turns false as soon as the pointer leaves, while hintLevel()
// may still be above 0 during the fade.
bool SidebarSectionRow::showsHint() const {
    return SidebarTexts::showsShortcutHint(m_shortcutText, m_hintAllowed, m_selected, m_busy);
}

double SidebarSectionRow::hintLevel() const {
    // A hint that may not show (selected, busy, no shortcut) is not drawn even while it fades.
    if (!SidebarTexts::showsShortcutHint(m_shortcutText, true, m_selected, m_busy)) {
        return 0;
    }
    return std::clamp(m_hintMotion->currentValue().toDouble(), 0.0, 1.0);
}

// The fade starts from the level reached so far, so a pointer that leaves at 0.4 fades from 0.4 to
// 0 without a jump.
void SidebarSectionRow::setHintAllowed(bool allowed) {
    if (m_hintAllowed == allowed) {
        return;
    }
    m_hintAllowed = allowed;
    // Hints come and go with the short ease whatever the motion setting.
    runMotion(*m_hintMotion, m_hintMotion->currentValue().toDouble(), allowed ? 1.0 : 0.0,
              Motion::reduced());
    update();
}

QSize SidebarSectionRow::sizeHint() const {
    // Measured in the bolder weight that a selected title uses, so the hint does not change with
    // the selection.
    QFont font = pixelFont(textStyleFont(TextStyle::body), 13, QFont::DemiBold);
    const int title = QFontMetrics(font).horizontalAdvance(text());
    // A title 60 wide gives 20 + 16 + 10 + 60 + 40 = 146.
    return {sectionRowPadding * 2 + 16 + sectionRowSpacing + title + 40, sectionRowHeight};
}

QSize SidebarSectionRow::minimumSizeHint() const {
    // Room for the icon and its padding, 36 wide; the title is elided as the row narrows.
    return {sectionRowPadding * 2 + 16, sectionRowHeight};
}

void SidebarSectionRow::enterEvent(QEnterEvent* event) {
    pointerEntered();
    QAbstractButton::enterEvent(event);
}

void SidebarSectionRow::leaveEvent(QEvent* event) {
    pointerLeft();
    QAbstractButton::leaveEvent(event);
}

void SidebarSectionRow::pointerEntered() {
    // The flag must be set before the delay ends, since the timer reads it then. The timer is tied
    // to the row and does not fire once the row is gone.
    setHovering(true);
    // The delay is neither kept nor cancelled: it looks at the hover state when it ends.
    QTimer::singleShot(hintDelayMs, this, [this] {
        if (m_hovering) {
            setHintAllowed(true);
        }
    });
}

// Both levels run back to 0 from where they stand.
void SidebarSectionRow::pointerLeft() {
    setHovering(false);
    setHintAllowed(false);
}

bool SidebarSectionRow::event(QEvent* event) {
    // A disabled row still learns of the pointer, so its shortcut can be told all the same.
    if (!isEnabled()) {
        if (event->type() == QEvent::HoverEnter) {
            pointerEntered();
        } else if (event->type() == QEvent::HoverLeave) {
            pointerLeft();
        }
    }
    return QAbstractButton::event(event);
}

// The row's opacity and its hover fill depend on the enabled state.
void SidebarSectionRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

// The check for a real change keeps a repeated enter or leave from restarting the animation.
void SidebarSectionRow::setHovering(bool hovering) {
    if (m_hovering != hovering) {
        m_hovering = hovering;
        const bool reduced = m_motion && m_motion->reduced();
        runMotion(*m_hoverMotion, m_hoverMotion->currentValue().toDouble(), hovering ? 1.0 : 0.0,
                  Motion::forHover(reduced));
        update();
    }
}

void SidebarSectionRow::focusInEvent(QFocusEvent* event) {
    // Focus that arrives any other way, such as by the window becoming active again, clears the
    // flag and with it the ring.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SidebarSectionRow::keyPressEvent(QKeyEvent* event) {
    // A row is a place to go: Return and Enter open it, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Paints from back to front: pill or hover fill, focus ring, icon, title, hint. The row's opacity
// is set first, and later steps multiply into it, so a disabled row is dimmed as a whole.
void SidebarSectionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.setOpacity(SidebarTexts::rowOpacity(!isEnabled()));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), sectionRowRadius, sectionRowRadius);
    if (m_selected) {
        // With the pill hidden nothing is filled, not even the hover fill, because the sidebar is
        // drawing the pill behind this row.
        if (!m_pillHidden) {
            painter.fillPath(shape, Palette::accentWash().resolve(colours));
        }
    } else if (SidebarTexts::showsHoverFill(true, m_selected, !isEnabled()) && hoverLevel() > 0) {
        // The fill fades with the pointer: drawn at the level the hover animation reached.
        const double opacity = painter.opacity();
        painter.setOpacity(opacity * hoverLevel());
        painter.fillPath(shape, Palette::controlFill().resolve(colours));
        // Back to the row's own opacity, or the ring, icon and title would fade with the hover
        // fill.
        painter.setOpacity(opacity);
    }
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(Palette::focusIndicator().resolve(colours), 2));
        painter.drawPath(shape);
    }
    // In a row 30 high the icon's box starts at 7 and is 16 square; the symbol is drawn 1 inside
    // it, so 14 square.
    const QRectF icon(sectionRowPadding, (height() - 16) / 2.0, 16, 16);
    SymbolProvider::paint(painter, icon.adjusted(1, 1, -1, -1), m_symbol,
                        (m_selected ? Palette::accent() : Palette::textSecondary()).resolve(colours));
    const QFont titleFont = pixelFont(textStyleFont(TextStyle::body), 13,
                                      m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(titleFont);
    painter.setPen(Palette::textPrimary().resolve(colours));
    const int titleLeft = sectionRowPadding + 16 + sectionRowSpacing;
    // Width kept free at the end for the spinner or the hint, so the title is cut short before it
    // runs under them. The hint's full width is reserved as soon as it begins to fade in.
    int trailing = 0;
    const QFont hintFont = pixelFont(textStyleFont(TextStyle::body), 11, QFont::Normal);
    if (m_busy && m_spinner) {
        trailing = m_spinner->width() + 4;
        m_spinner->move(width() - sectionRowPadding - m_spinner->width(),
                        (height() - m_spinner->height()) / 2);
    } else if (hintLevel() > 0) {
        trailing = QFontMetrics(hintFont).horizontalAdvance(m_shortcutText) + 4;
    }
    // In a row 220 wide with a hint of 30, trailing is 34 and the title gets 220 - 36 - 10 - 34 =
    // 140.
    const QRect titleRect(titleLeft, 0, width() - titleLeft - sectionRowPadding - trailing,
                          height());
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(titleFont).elidedText(text(), Qt::ElideRight, titleRect.width()));
    if (hintLevel() > 0) {
        // Nothing is painted after the hint, so the opacity is not put back.
        painter.setOpacity(painter.opacity() * hintLevel());
        painter.setFont(hintFont);
        painter.setPen(Palette::textTertiary().resolve(colours));
        painter.drawText(rect().adjusted(0, 0, -sectionRowPadding, 0),
                         Qt::AlignVCenter | Qt::AlignRight, m_shortcutText);
    }
}

} // namespace vantora
