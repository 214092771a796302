/*
 * Paints a full-window backdrop and lays a centred card with the sign-in panel on it. The card's
 * entrance is driven by one number, m_cardShown: the animation feeds showCard(), which sets the
 * card's scale and opacity and has the backdrop repainted, and paintBackdrop() sizes the shadow
 * from the same number. The backdrop is painted from two places, the gate's own paintEvent and the
 * card's rounded clip, so both must draw the same picture.
 */
#include "ui/account/AccountGate.h"

#include <algorithm>

#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "platform/MotionPreference.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RoundedClip.h"
#include "ui/kit/ScaleFadeEffect.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

namespace {

constexpr double gateCardRadius = 20;
constexpr double gateCardStartScale = 0.98;

} // namespace

AccountGate::AccountGate(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_card(new QWidget(this))
    , m_cardMotion(new QVariantAnimation(this)) {
    setWindowTitle(QStringLiteral("Vantora"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(m_card, 0, Qt::AlignCenter);
    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    // The clip gets the backdrop's painter so that the card's cut corners can show what lies
    // behind them.
    m_clip = new RoundedClip(m_card, gateCardRadius, Palette::stroke(), 0.5,
                             [this](QPainter& painter) {
                                 paintBackdrop(painter, KitPaint::isDark(this));
                             });
    connect(m_cardMotion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& progress) { showCard(progress.toDouble()); });
    connect(m_cardMotion, &QVariantAnimation::finished, this, [this] {
        // In place, the card draws plainly again.
        m_card->setGraphicsEffect(nullptr);
        showCard(1);
    });
    // The flow and the panel exist once the constructor returns; the call in showEvent() then
    // finds them and does nothing.
    makeFlow();
}

void AccountGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    makeFlow();
    if (m_cardComesIn) {
        bringCardIn();
    }
}

void AccountGate::bringCardIn() {
    // Off screen, only the wish is noted and showEvent() calls again. The widget counts as visible
    // by then, so that call clears the flag and starts the motion.
    m_cardComesIn = !isVisible();
    if (m_cardComesIn) {
        return;
    }
    // An entrance asked for again midway keeps the effect it has; the finished handler takes it
    // off, which also deletes it.
    if (m_card->graphicsEffect() == nullptr) {
        m_card->setGraphicsEffect(new ScaleFadeEffect(m_card));
    }
    showCard(0);
    runMotion(*m_cardMotion, 0, 1, Motion::forStateChange(m_context.services.motion().reduced()));
}

// Half way, at 0.5, the card stands at 0.98 + 0.02 × 0.5 = 0.99 of its size and at half opacity. A
// spring may run past 1: 1.1 gives a scale of 1.002, while the opacity is held at 1. Without an
// effect on the card, only the shadow follows.
void AccountGate::showCard(double progress) {
    m_cardShown = progress;
    if (auto* effect = qobject_cast<ScaleFadeEffect*>(m_card->graphicsEffect())) {
        effect->setScale(gateCardStartScale + (1 - gateCardStartScale) * progress);
        effect->setOpacity(std::clamp(progress, 0.0, 1.0));
    }
    // The shadow under the card, and the corners that show it, follow the card.
    m_clip->invalidate();
    update();
}

void AccountGate::makeFlow() {
    if (m_flow) {
        return;
    }
    AccountSession& account = m_context.services.account();
    // shared_from_this() needs the session to be owned by a shared_ptr.
    m_flow = SignInFlow::create(account.shared_from_this(), SignInFlow::Step::Welcome,
                                account.signInEmail());
    m_panel = new SignInPanel(m_context, m_flow, SignInPanel::Mode::screen, m_card);
    connect(m_panel, &SignInPanel::addAppRequested, this, &AccountGate::addAppRequested);
    m_card->layout()->addWidget(m_panel);
}

void AccountGate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, KitPaint::isDark(this));
}

// Everything is in the gate's coordinates, so a painter for another widget has to be shifted to
// them first.
void AccountGate::paintBackdrop(QPainter& painter, bool dark) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Palette::canvas().resolve(dark));
    QRadialGradient glow(QPointF(width() / 2.0, 0), 620);
    const QColor wash = hueWash(Hue::accent).resolve(dark);
    glow.setColorAt(0, wash);
    QColor clear = wash;
    clear.setAlpha(0);
    glow.setColorAt(1, clear);
    painter.fillRect(rect(), glow);
    // The card's shadow is drawn here from a cached blur rather than by an effect on the card:
    // an effect would blur the whole card again whenever anything in it moves.
    const double scale = gateCardStartScale + (1 - gateCardStartScale) * m_cardShown;
    const QRectF card = m_card->geometry();
    // The shadow shrinks about the card's centre as the card does: at progress 0 a card 400 wide
    // gets a shadow shape 392 wide, 4 in on each side.
    const QSizeF size = card.size() * scale;
    paintShadow(painter, QRectF(card.center() - QPointF(size.width(), size.height()) / 2, size),
                gateCardRadius,
                ShadowLayer{0.12 * std::clamp(m_cardShown, 0.0, 1.0), 30, QPointF(0, 12)});
}

} // namespace vantora
