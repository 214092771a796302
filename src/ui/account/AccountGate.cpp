#include "ui/account/AccountGate.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RoundedClip.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

namespace {

constexpr double gateCardRadius = 20;

} // namespace

AccountGate::AccountGate(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_card(new QWidget(this)) {
    setWindowTitle(QStringLiteral("Vantora"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(m_card, 0, Qt::AlignCenter);
    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    new RoundedClip(m_card, gateCardRadius, Palette::stroke(), 0.5, [this](QPainter& painter) {
        paintBackdrop(painter, KitPaint::isDark(this));
    });
    makeFlow();
}

void AccountGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    makeFlow();
}

void AccountGate::makeFlow() {
    if (m_flow) {
        return;
    }
    AccountSession& account = m_context.services.account();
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
    paintShadow(painter, QRectF(m_card->geometry()), gateCardRadius,
                ShadowLayer{0.12, 30, QPointF(0, 12)});
}

} // namespace vantora
