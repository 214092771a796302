/*
 * Paints a fading overlay that covers its parent and carries a badge. A change of the shown state
 * starts the fade, each step of the fade asks for a repaint, and painting reads the fade level and
 * the badge's place afresh. An event filter on the parent keeps the overlay's size in step with
 * it. The widget stays visible until a fade-out has ended, so hiding it earlier would cut the fade
 * short.
 */
#include "ui/settings/LinkDropHighlight.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

constexpr int highlightInset = 4;
constexpr double highlightRadius = 12;
constexpr double badgeLift = 64;
// The least room between the badge and the foot it stays above.
constexpr double badgeFootGap = 8;
constexpr double badgeSymbol = 12;
constexpr double badgeGap = 5;

QFont badgeFont(const QFont& base) {
    return pixelFont(base, 12, QFont::DemiBold);
}

} // namespace

LinkDropHighlight::LinkDropHighlight(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(badgeText());
    m_fade.setDuration(150);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Fades in both directions end here, so the flag decides: only a finished fade-out hides the
    // widget. Stopping the animation by hand does not emit finished, so a reversed fade does not
    // hide it midway.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_shown) {
            hide();
        }
    });
    // The parent is used without a null check, so this widget cannot be made without one.
    parent->installEventFilter(this);
    fitToParent();
    hide();
}

QString LinkDropHighlight::badgeText() const {
    return QStringLiteral("Drop to add this app");
}

void LinkDropHighlight::setShown(bool shown) {
    if (m_shown == shown) {
        return;
    }
    m_shown = shown;
    // A fade turned round midway goes on from the level reached: shown off at 0.4, it runs from
    // 0.4 to 0 over the full 150 milliseconds. This must be read before the stop below, after
    // which the state is no longer Running.
    const double from = m_fade.state() == QAbstractAnimation::Running ? m_fade.currentValue().toDouble()
                                                                      : (shown ? 0.0 : 1.0);
    m_fade.stop();
    m_fade.setStartValue(from);
    m_fade.setEndValue(shown ? 1.0 : 0.0);
    if (shown) {
        fitToParent();
        show();
        raise();
    }
    m_fade.start();
}

bool LinkDropHighlight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        fitToParent();
    }
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void LinkDropHighlight::fitToParent() {
    if (auto* host = parentWidget()) {
        setGeometry(host->rect().adjusted(highlightInset, highlightInset, -highlightInset,
                                          -highlightInset));
    }
}

// The running animation's value while it fades, else the resting value for the flag.
double LinkDropHighlight::level() const {
    if (m_fade.state() == QAbstractAnimation::Running) {
        return m_fade.currentValue().toDouble();
    }
    return m_shown ? 1.0 : 0.0;
}

// The function is kept and called each time the badge is placed, so whatever it captures must live
// as long as this overlay. A foot that moves later is seen at the next repaint.
void LinkDropHighlight::keepBadgeAbove(FootTop footTop) {
    m_footTop = std::move(footTop);
    update();
}

QRectF LinkDropHighlight::badgeRect() const {
    const QFontMetricsF metrics(badgeFont(font()));
    // Padding 12, symbol 12, gap 5, text, padding 12: a text 100 wide gives 141. The painting code
    // repeats these offsets, so change both together.
    const double width = 12 + badgeSymbol + badgeGap + metrics.horizontalAdvance(badgeText()) + 12;
    const double height = 7 + std::max(metrics.height(), badgeSymbol) + 7;
    double bottom = this->height() - badgeLift;
    if (m_footTop) {
        // Taking off y() turns the parent's coordinates into the overlay's. In an overlay 600 high
        // at y 4 the badge ends at 536; a foot starting at 520 moves that up to 520 - 4 - 8 = 508.
        bottom = std::min(bottom, m_footTop() - y() - badgeFootGap);
    }
    return {(this->width() - width) / 2.0, bottom - height, width, height};
}

void LinkDropHighlight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(level());
    const QColor accent = hueSolid(Hue::accent).resolve(palette());
    // The border lies inside the edge: a 2-pixel pen on a shape inset by half its width.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), highlightRadius, highlightRadius);
    QColor wash = accent;
    // The painter's opacity multiplies this, so halfway through the fade the wash is at 0.075.
    wash.setAlphaF(0.15);
    painter.fillPath(shape, wash);
    QPainterPath border;
    // The pen's middle runs 1 pixel inside the edge, so a radius smaller by 1 keeps its outer side
    // on the wash's rounded corner.
    border.addRoundedRect(frame, highlightRadius - 1, highlightRadius - 1);
    painter.strokePath(border, QPen(accent, 2, Qt::SolidLine));

    const QRectF badge = badgeRect();
    painter.fillPath(KitPaint::capsule(badge), Palette::accentFill().resolve(palette()));
    const QRectF symbol(badge.left() + 12, badge.center().y() - badgeSymbol / 2, badgeSymbol,
                        badgeSymbol);
    const QColor ink = Palette::onSolid().resolve(palette());
    SymbolProvider::paint(painter, symbol, QStringLiteral("plus"), ink);
    painter.setPen(ink);
    painter.setFont(badgeFont(font()));
    const QRectF text = badge.adjusted(12 + badgeSymbol + badgeGap, 0, -12, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, badgeText());
}

} // namespace vantora
