/*
 * Draws a text button by hand and opens a two-entry menu under it when clicked. Picking an entry
 * hands its kind to the window model; nothing here opens a sheet directly. Pointer enter and leave
 * set the state of a fade, each change of the fade schedules a repaint, and painting reads the
 * fade's current amount to mix the ink. The size hint and the painting repeat the same margin,
 * symbol side and gap, so a change to one needs the same change in the other.
 */
#include "ui/settings/FeedbackLink.h"

#include <QMenu>
#include <QPainter>

#include "app/WindowModel.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"
#include "ui/settings/FeedbackReport.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

namespace {

constexpr int feedbackLinkGap = 6;

// The symbol's side, or nothing where the symbol set has no drawing for it.
int feedbackLinkSymbol() {
    // Looked up on the first call and kept for the life of the process. A side of 0 means no
    // symbol, and both callers then drop the gap as well.
    static const int side = SymbolProvider::has(QStringLiteral("bubble.left")) ? 13 : 0;
    return side;
}

} // namespace

FeedbackLink::FeedbackLink(WindowModel& model, const MotionPreference* motion, QWidget* parent)
    : QAbstractButton(parent)
    , m_model(model)
    , m_menu(new QMenu(this))
    , m_fade(new HoverFade(this)) {
    connect(m_fade, &HoverFade::changed, this, qOverload<>(&QWidget::update));
    m_fade->setMotionPreference(motion);
    setText(QStringLiteral("Send Feedback"));
    setToolTip(QStringLiteral("Request a feature or report a bug"));
    setAccessibleName(text());
    setFont(pixelFont(font(), 12, QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The handler takes the kind by value because the loop variable is gone by the time an entry
    // is picked.
    for (const FeedbackKind kind : {FeedbackKind::Feature, FeedbackKind::Bug}) {
        QAction* action = m_menu->addAction(FeedbackReport::title(kind) + QStringLiteral("…"));
        connect(action, &QAction::triggered, this, [this, kind] { m_model.setFeedback(kind); });
    }
    connect(this, &QAbstractButton::clicked, this, &FeedbackLink::showMenu);
}

QSize FeedbackLink::sizeHint() const {
    const QFontMetrics metrics(font());
    // With the symbol the width is 8 + 13 + 6 + text + 8, so the text plus 35; without it, the
    // text plus 16.
    return {8 + feedbackLinkSymbol() + (feedbackLinkSymbol() > 0 ? feedbackLinkGap : 0) +
                metrics.horizontalAdvance(text()) + 8,
            metrics.height() + 8};
}

void FeedbackLink::showMenu() {
    // popup() returns at once, so the click handler ends while the menu is still open.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

bool FeedbackLink::isHovering() const {
    return m_fade->isHovering();
}

void FeedbackLink::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_fade->setHovering(true);
}

void FeedbackLink::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_fade->setHovering(false);
}

void FeedbackLink::keyPressEvent(QKeyEvent* event) {
    // Only a key that pressOnReturn() turns down goes on to the base class, so one key press is
    // not handled twice.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void FeedbackLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink =
        HoverFade::blend(Palette::textSecondary().resolve(palette()),
                         Palette::textPrimary().resolve(palette()), m_fade->amount());
    if (hasFocus()) {
        painter.setPen(QPen(Palette::focusIndicator().resolve(palette()), 2));
        // The 2-pixel pen is centred on the outline, so an inset of 1 keeps the whole ring inside
        // the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
    const int side = feedbackLinkSymbol();
    double x = 8;
    if (side > 0) {
        SymbolProvider::paint(painter, QRectF(x, (height() - side) / 2.0, side, side),
                              QStringLiteral("bubble.left"), ink);
        x += side + feedbackLinkGap;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace vantora
