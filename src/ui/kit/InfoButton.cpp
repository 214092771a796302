/*
 * Draws a small round information mark that opens and closes a popover with an explanation. Mouse
 * and keyboard both end in toggle(), which builds a new popover for each opening. The popover
 * deletes itself on closing, and the guarded pointer to it then turns null, so isShown() stays
 * correct without a flag of its own.
 */
#include "ui/kit/InfoButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

InfoButton::InfoButton(const QString& text, std::optional<QString> title, QWidget* parent)
    : QWidget(parent),
      m_text(text),
      m_title(std::move(title)) {
    setFixedSize(16, 16);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(PlainText::toolTip(m_text));
    setAccessibleName(accessibleNameFor(m_title));
}

QString InfoButton::accessibleNameFor(const std::optional<QString>& title) {
    return title ? QStringLiteral("About ") + *title : QStringLiteral("More information");
}

void InfoButton::toggle() {
    if (isShown()) {
        m_popover->close();
        return;
    }
    // A popup closes itself on an outside click; a click on this button while it is open
    // only closes it, without the press reaching the button again.
    auto* popover = new QWidget(this, Qt::Popup);
    // Closing also deletes the popover, which is why it is built afresh on each opening and held
    // through a QPointer.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setAttribute(Qt::WA_NoMouseReplay);
    popover->setAutoFillBackground(true);
    QPalette pal = popover->palette();
    // The automatic background fill uses the Window role, so the surface colour goes there.
    pal.setColor(QPalette::Window, Palette::surface().resolve(palette()));
    popover->setPalette(pal);
    auto* column = new QVBoxLayout(popover);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    if (m_title) {
        auto* heading = new KitLabel(*m_title, TextStyle::subheadline, Palette::textPrimary(),
                                     popover);
        heading->setWordWrap(true);
        column->addWidget(heading);
    }
    auto* body = new KitLabel(m_text, TextStyle::caption, hueColor(Hue::neutral), popover);
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(body);
    // The width is set before adjustSize(), so that the height is worked out for text wrapped at
    // that width.
    popover->setFixedWidth(340);
    popover->adjustSize();
    // Centres the popover under the button: 170 is half its width of 340, so with a button 16 wide
    // its left edge lies at 8 - 170 = -162. Change both numbers together.
    popover->move(mapToGlobal(QPoint(width() / 2 - 170, height() + 4)));
    // An outside click closes the popover without going through toggle(), so the repaint that
    // drops the stronger colour hangs on its destruction.
    connect(popover, &QObject::destroyed, this, [this] { update(); });
    m_popover = popover;
    popover->show();
    update();
}

void InfoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool strong = m_hovering || isShown();
    QColor colour = (strong ? hueColor(Hue::neutral) : hueSolid(Hue::neutral)).resolve(palette());
    if (hasFocus()) {
        // Reached by Tab: the mark turns white on a disc of the focus colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::focusIndicator().resolve(palette()));
        painter.drawEllipse(QRectF(rect()));
        colour = Palette::onSolid().resolve(palette());
    }
    SymbolProvider::paint(painter, QRectF(1.5, 1.5, 13, 13), QStringLiteral("info.circle"),
                          colour);
}

void InfoButton::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the button and released elsewhere does nothing.
    if (rect().contains(event->position().toPoint())) {
        toggle();
    }
}

void InfoButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        toggle();
        return;
    }
    // The base class ignores keys it has no use for, which lets them travel on to the parent.
    QWidget::keyPressEvent(event);
}

void InfoButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_hovering = true;
    update();
}

void InfoButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hovering = false;
    update();
}

} // namespace vantora
