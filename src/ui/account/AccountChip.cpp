/*
 * A sidebar button made of an avatar, one line of text and a gear, with a fill that fades in under
 * the pointer. refresh() is the one place that copies the session's address into the widgets; it
 * runs at construction, when the session changes and on a resize. Hover goes through the
 * HoverFade: entering and leaving tell it where to go, its changed signal sets the gear's opacity
 * and asks for a repaint, and paintEvent reads the same amount for the fill.
 */
#include "ui/account/AccountChip.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/SymbolGlyph.h"
#include "account/AccountSession.h"
#include "ui/domain/AccountAvatar.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ReturnPress.h"
#include "ui/kit/SurfacePainting.h"
#include "app/SettingsRouter.h"

namespace vantora {

AccountChip::AccountChip(AccountSession& account, QWidget* parent)
    : QAbstractButton(parent)
    , m_account(account)
    , m_avatar(new AccountAvatar(26, this))
    , m_text(new KitLabel(QString(), TextStyle::caption, Palette::textPrimary(), this))
    , m_gear(new SymbolGlyph(QStringLiteral("gearshape"), 12, Palette::textTertiary(), this))
    , m_fade(new HoverFade(this))
    , m_gearFade(new QGraphicsOpacityEffect(m_gear)) {
    connect(m_fade, &HoverFade::changed, this, [this] {
        m_gearFade->setOpacity(m_fade->amount());
        update();
    });
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_text->setPixelFont(12, QFont::Medium);
    // Ignored across, so a long address does not widen the chip; the layout sets the width and
    // refresh() cuts the text to it.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    layout->addWidget(m_avatar);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_gear);
    // The gear fades rather than hides, so it keeps its place and the address does not jump.
    m_gearFade->setOpacity(0);
    m_gear->setGraphicsEffect(m_gearFade);
    // The button itself must get the press and the hover cursor, wherever on the chip the pointer
    // is.
    for (QWidget* child : {static_cast<QWidget*>(m_avatar), static_cast<QWidget*>(m_text),
                           static_cast<QWidget*>(m_gear)}) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The tab is chosen before the signal, so settings shown by a listener already stand on
        // it.
        SettingsRouter::shared().setTab(SettingsTab::account);
        emit settingsRequested();
    });
    connect(&m_account, &AccountSession::changed, this, &AccountChip::refresh);
    refresh();
}

QString AccountChip::shownText() const {
    return m_fullText;
}

void AccountChip::refresh() {
    const auto& email = m_account.email();
    // An account without an address still shows a letter disc: the white "?".
    m_avatar->setEmail(email.value_or(QStringLiteral("?")));
    // The whole text is kept for shownText() and the accessible name, because the label may hold a
    // shortened one.
    m_fullText = email.value_or(QStringLiteral("Your account"));
    setAccessibleName(m_fullText);
    // A label not laid out yet can be very narrow, so at least 20 pixels are assumed; the next
    // resize cuts the text again. Cutting in the middle keeps the start of the address and the end
    // of its domain.
    const int room = std::max(20, m_text->width());
    m_text->setText(m_text->fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, room));
}

void AccountChip::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    refresh();
}

void AccountChip::enterEvent(QEnterEvent* event) {
    m_fade->setHovering(true);
    QAbstractButton::enterEvent(event);
}

void AccountChip::leaveEvent(QEvent* event) {
    m_fade->setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void AccountChip::keyPressEvent(QKeyEvent* event) {
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void AccountChip::paintEvent(QPaintEvent*) {
    // Keyboard focus shows the fill in full without hover, while the gear follows the hover alone.
    const double shown = hasFocus() ? 1.0 : m_fade->amount();
    if (shown <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(shown);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::controlFill().resolve(KitPaint::isDark(this)));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    if (hasFocus()) {
        strokeRoundedInside(painter, QRectF(rect()), 8,
                            Palette::focusIndicator().resolve(palette()), 2);
    }
}

} // namespace vantora
