/*
 * Combines child widgets with painting: the layout places the icon and accessory, while the
 * checkmark, name and fill are painted. An empty widget takes the stretch between icon and
 * accessory, and its geometry tells the painting where the name goes. The row doesn't highlight
 * itself: hovering emits a signal, and the owner answers with setHighlighted, which lets it keep
 * one highlight for all rows.
 */
#include "ui/shell/SwitcherRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Palette.h"
#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

namespace {

constexpr int switcherRowHeight = 33;
constexpr int switcherRowCheck = 14;

// The current row's name is bolder and so wider; eliding and drawing have to use this same font.
QFont switcherRowFont(bool current) {
    return pixelFont(textStyleFont(TextStyle::body), 13, current ? QFont::DemiBold : QFont::Normal);
}

} // namespace

SwitcherRow::SwitcherRow(QWidget* icon, const QString& name, bool current, QWidget* accessory,
                         QWidget* parent)
    : QAbstractButton(parent)
    , m_layout(new QHBoxLayout(this))
    , m_nameSlot(new QWidget(this))
    , m_current(current) {
    setText(name);
    setAccessibleName(name);
    setFixedHeight(switcherRowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The keyboard stays with the list, which handles the arrows and Return for its rows.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The current row is told as the selected one of the list's choices.
    setAccessibleSelected(*this, current);
    // Leaves 30 on the left for the painted checkmark: 8 of margin, 14 of mark and 8 of gap. It is
    // kept on rows that aren't current too, so the icons line up.
    m_layout->setContentsMargins(8 + switcherRowCheck + 8, 0, 8, 0);
    m_layout->setSpacing(8);
    if (icon) {
        icon->setParent(this);
        // Clicks on the icon reach the row. The accessory below is not made transparent, so it can
        // take its own clicks.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->addWidget(icon, 0, Qt::AlignVCenter);
    }
    m_nameSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameSlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->addWidget(m_nameSlot, 1);
    if (accessory) {
        accessory->setParent(this);
        m_layout->addWidget(accessory, 0, Qt::AlignVCenter);
    }
}

void SwitcherRow::setHighlighted(bool highlighted) {
    // The list calls this on every row at each move, so only the rows whose state changes are
    // repainted.
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

QSize SwitcherRow::sizeHint() const {
    return {248, switcherRowHeight};
}

// No leave event is handled: the highlight stays until the owner moves it.
void SwitcherRow::enterEvent(QEnterEvent* event) {
    emit hovered();
    QAbstractButton::enterEvent(event);
}

void SwitcherRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    if (m_highlighted) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, Palette::controlFill().resolve(colours));
    }
    if (m_current) {
        SymbolProvider::paint(painter, QRectF(8, (height() - 11) / 2.0, switcherRowCheck, 11),
                            QStringLiteral("checkmark"), Palette::accent().resolve(colours));
    }
    // The slot is a direct child, so its geometry is already in the row's coordinates.
    const QRect slot = m_nameSlot->geometry();
    const QFont font = switcherRowFont(m_current);
    painter.setFont(font);
    painter.setPen(Palette::textPrimary().resolve(colours));
    painter.drawText(slot, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, slot.width()));
}

} // namespace vantora
