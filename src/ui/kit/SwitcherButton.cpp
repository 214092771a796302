/*
 * Draws a clickable card whose name, shadow, edge and chevron are painted by the button itself,
 * while the icon and optional accessory are child widgets placed by a horizontal layout. An empty
 * child widget holds the name's place in that layout, and paintEvent reads its geometry to know
 * where the text may go. The right margin keeps the layout clear of the chevron, so the margin and
 * the chevron's rectangle have to change together. The placeholder flag picks the font for both
 * measuring and painting, and focusInEvent records whether the focus stroke is due.
 */
#include "ui/kit/SwitcherButton.h"

#include <QHBoxLayout>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/ReturnPress.h"
#include "ui/kit/WidgetDiscard.h"

namespace vantora {

namespace {

constexpr int switcherPadding = 8;
constexpr int switcherChevron = 11;
constexpr double switcherRadius = 10;

// Shared by sizeHint and paintEvent, so that the width asked for is measured in the font that is
// drawn.
QFont switcherNameFont(bool placeholder) {
    return pixelFont(textStyleFont(TextStyle::body), placeholder ? 13 : 15,
                     placeholder ? QFont::Normal : QFont::DemiBold);
}

} // namespace

SwitcherButton::SwitcherButton(QWidget* icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_layout(new QHBoxLayout(this))
    , m_nameSlot(new QWidget(this)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The right margin is 8 + 11 + 10 = 29 pixels. paintEvent starts the chevron 8 + 11 + 2 = 21
    // pixels from the right edge, which leaves 8 pixels between the last laid-out widget and the
    // chevron.
    m_layout->setContentsMargins(switcherPadding, switcherPadding,
                                 switcherPadding + switcherChevron + 10, switcherPadding);
    m_layout->setSpacing(10);
    icon->setParent(this);
    // A press on the icon has to reach the button beneath it, or that part of the card would not
    // click. The name slot needs the same; setTrailing does not set this, so an accessory can take
    // its own mouse events.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout->addWidget(icon);
    m_nameSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameSlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_nameSlot->setMinimumWidth(24);
    // The stretch of 1 gives the slot the width left over by the icon and the accessory, so the
    // accessory is pushed up to the chevron.
    m_layout->addWidget(m_nameSlot, 1);
}

void SwitcherButton::setName(const QString& name, bool isPlaceholder) {
    // Owners set the name again at each change of what they follow: the same name repaints
    // nothing, as each repaint of the rounded card waits for Qt's thread pool.
    if (name == text() && isPlaceholder == m_placeholder) {
        return;
    }
    setText(name);
    m_placeholder = isPlaceholder;
    // setText does nothing when the text is equal, so this repaint covers a change of the
    // placeholder flag alone.
    update();
}

// The tracked pointer clears itself if the accessory is destroyed elsewhere, so a later call does
// not touch a dead widget. Passing the current accessory, or null when there is none, changes
// nothing.
void SwitcherButton::setTrailing(QWidget* trailing) {
    if (m_trailing == trailing) {
        return;
    }
    if (m_trailing) {
        // Taking a widget out of a layout neither deletes nor hides it, so the old accessory still
        // has to be discarded afterwards.
        m_layout->removeWidget(m_trailing);
        discardWidget(m_trailing);
    }
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        m_layout->addWidget(trailing);
        // setParent hides a widget, so it must be shown again after it moves here.
        trailing->show();
    }
}

// The layout sees only the slot's 24-pixel minimum, so the name's width is added to it. With an
// icon hint of 32 by 32 and no accessory the layout asks for 8 + 32 + 10 + 24 + 29 = 103, and a
// name 100 pixels wide makes 203. The width stops at 300, beyond which the name may be elided; the
// height is at least 48.
QSize SwitcherButton::sizeHint() const {
    const QSize content = m_layout->sizeHint();
    const int nameWidth = QFontMetrics(switcherNameFont(m_placeholder)).horizontalAdvance(text());
    return {std::min(content.width() + nameWidth, 300), std::max(content.height(), 48)};
}

// The width does not depend on the name, so a long name cannot keep the button from shrinking;
// paintEvent elides the text instead.
QSize SwitcherButton::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

void SwitcherButton::focusInEvent(QFocusEvent* event) {
    // Any other reason, such as the window becoming active again, clears the flag. It is not reset
    // when focus leaves, which is why paintEvent also asks hasFocus().
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SwitcherButton::keyPressEvent(QKeyEvent* event) {
    // Keys that pressOnReturn does not take go on to the base class, which handles Space.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void SwitcherButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // The inset leaves a pixel at each side for the outer half of the 2-pixel focus stroke, and 2
    // pixels at the bottom for the shadow, which is the card moved down by one.
    const QRectF card = QRectF(rect()).adjusted(1, 0.5, -1, -2);
    QPainterPath shape;
    shape.addRoundedRect(card, switcherRadius, switcherRadius);
    // A soft shadow one point below the card.
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(0, 1), switcherRadius, switcherRadius);
    painter.fillPath(shadow, Palette::switcherShadow().resolve(colours));
    painter.fillPath(shape, Palette::glassFill().resolve(colours));
    // The pressed tint goes over the card's fill but under the edge and the name, so neither is
    // dimmed by it.
    if (isDown()) {
        painter.fillPath(shape, Palette::controlFill().resolve(colours));
    }
    painter.setPen(QPen(Palette::glassEdge().resolve(colours), 0.5));
    // The focus pen replaces the hairline pen, so a single stroke is drawn. No brush is set, so
    // drawPath leaves the fill as it is.
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(Palette::focusIndicator().resolve(colours), 2));
    }
    painter.drawPath(shape);

    const QRect slot = m_nameSlot->geometry();
    const QFont font = switcherNameFont(m_placeholder);
    painter.setFont(font);
    painter.setPen((m_placeholder ? Palette::textSecondary() : Palette::textPrimary())
                       .resolve(colours));
    // Drawn without the mnemonic flag, so an ampersand in a name appears as it is.
    painter.drawText(slot, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, slot.width()));

    // Centred one pixel above the widget's middle, because the card's bottom inset is larger than
    // its top one. At a height of 48 the card's centre is at 23.25 and the chevron's at 23.
    const QRectF chevron(width() - switcherPadding - switcherChevron - 2,
                         (height() - switcherChevron) / 2.0 - 1, switcherChevron,
                         switcherChevron);
    SymbolProvider::paint(painter, chevron, QStringLiteral("chevron.up.chevron.down"),
                        Palette::textTertiary().resolve(colours));
}

} // namespace vantora
