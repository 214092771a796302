/*
 * Draws the toast that a ToastCenter holds, on a transparent widget kept as large as its window.
 * The centre's change signal leads to react, which takes over the text, starts the fade in or out
 * and alerts assistive technology; follow then sets the geometry, the stacking and whether the
 * widget is visible. Painting, the scale and the accessible rectangle are worked out from the
 * animation's value and the text, so they need no state of their own.
 */
#include "ui/kit/ToastOverlay.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {

namespace {

class ToastAccessible : public QAccessibleWidget {
public:
    explicit ToastAccessible(ToastOverlay* overlay)
        : QAccessibleWidget(overlay, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? overlay()->spokenText() : QString();
    }
    QRect rect() const override {
        // Rounded outwards to whole pixels and taken at full size, so it does not change while the
        // bubble scales.
        const QRect local = overlay()->bubble().toAlignedRect();
        return QRect(overlay()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = overlay()->spokenText().isEmpty();
        state.focusable = false;
        return state;
    }
    // The bubble's mark and words are one element, read as its name.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    // The cast holds because the constructor accepts nothing but a ToastOverlay.
    ToastOverlay* overlay() const { return static_cast<ToastOverlay*>(widget()); }
};

QAccessibleInterface* toastAccessibleFactory(const QString&, QObject* object) {
    if (auto* overlay = qobject_cast<ToastOverlay*>(object)) {
        return new ToastAccessible(overlay);
    }
    // Null lets Qt go on to its other factories for all other objects.
    return nullptr;
}

QFont toastFont(const QFont& base) {
    return pixelFont(base, 13, QFont::DemiBold);
}

} // namespace

ToastOverlay::ToastOverlay(ToastCenter* center, QWidget* window)
    : QWidget(window)
    , m_center(center)
    , m_motion(new QVariantAnimation(this)) {
    // The factory is global to the process, so the static makes the first overlay install it and
    // later ones skip it.
    static const bool spoken = [] {
        QAccessible::installFactory(&toastAccessibleFactory);
        return true;
    }();
    Q_UNUSED(spoken);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The window's resizes and new children reach the overlay only through this filter.
    window->installEventFilter(this);
    connect(center, &ToastCenter::changed, this, &ToastOverlay::react);
    connect(m_motion, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_motion, &QVariantAnimation::finished, this, &ToastOverlay::follow);
    // Picks up a message that was already set before the overlay was connected.
    react();
}

double ToastOverlay::presence() const {
    const QVariant value = m_motion->currentValue();
    // Until the animation has been given its values there is none to read, so the flag stands in.
    if (!value.isValid()) {
        return m_showing ? 1.0 : 0.0;
    }
    return std::clamp(value.toDouble(), 0.0, 1.0);
}

double ToastOverlay::scale() const {
    // Half way in, at a presence of 0.5, this gives 0.96 + 0.04 * 0.5 = 0.98.
    return m_scales ? restingScale + (1 - restingScale) * presence() : 1.0;
}

void ToastOverlay::react() {
    const std::optional<QString>& message = m_center->message();
    if (message) {
        // A new text replaces the one on screen at once; only a toast not yet up comes in.
        m_text = *message;
    }
    const bool wasShowing = m_showing;
    if (message.has_value() != m_showing) {
        // Read before m_showing changes: ahead of the first run presence() answers from that flag,
        // and the first toast would start at 1 and not fade in. Starting from the present value
        // also lets a toast turn round midway without a jump.
        const double from = presence();
        m_showing = message.has_value();
        m_scales = !m_center->reduceMotion();
        if (m_showing) {
            runMotion(*m_motion, from, 1.0, Motion::reduced());
        } else {
            // An entry may still be running, and start() would then do nothing.
            m_motion->stop();
            m_motion->setStartValue(from);
            m_motion->setEndValue(0.0);
            m_motion->setDuration(hideMs);
            m_motion->setEasingCurve(QEasingCurve::OutQuad);
            m_motion->start();
        }
    }
    follow();
    update();
    if (message && (!wasShowing || *message != m_announced)) {
        m_announced = *message;
        // Sent after the text and the flag are set, since a reader that answers the alert asks
        // spokenText().
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    } else if (!message) {
        m_announced.clear();
    }
}

QRectF ToastOverlay::bubble() const {
    const int textWidth = QFontMetrics(toastFont(font())).horizontalAdvance(m_text);
    // Padding, mark, gap, text and padding across, 51 pixels plus the text; 34 high. A text 100
    // wide in an 800 by 600 window gives a bubble of 151 by 34 at 324.5, 538. paintEvent repeats
    // these figures, so they must change together.
    const QSizeF size(14 + 15 + 8 + textWidth + 14, 8 + 18 + 8);
    return {(width() - size.width()) / 2, height() - 28 - size.height(), size.width(),
            size.height()};
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && (event->type() == QEvent::Resize ||
                                event->type() == QEvent::ChildAdded)) {
        follow();
    }
    // The event is only watched, never consumed, so the window still handles it.
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::follow() {
    if (auto* window = parentWidget()) {
        setGeometry(window->rect());
    }
    // Stays visible while the fade out runs; the finished signal calls this again with the
    // animation stopped, which hides the widget.
    setVisible(m_showing || m_motion->state() == QAbstractAnimation::Running);
    // A child added to the window later would otherwise lie above the toast.
    raise();
}

void ToastOverlay::paintEvent(QPaintEvent*) {
    const double opacity = presence();
    if (opacity <= 0 || m_text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = toastFont(this->font());
    painter.setFont(font);
    const QRectF box = bubble();
    const double textWidth = box.width() - (14 + 15 + 8 + 14);
    painter.setOpacity(opacity);
    const double factor = scale();
    // Moving the origin to the centre and back keeps the bubble's middle in place while it scales.
    painter.translate(box.center());
    painter.scale(factor, factor);
    painter.translate(-box.center());
    const QPalette& colours = palette();
    paintGlass(painter, box, box.height() / 2, isDarkPalette(colours), true);
    paintSymbol(painter, QStringLiteral("checkmark.circle"),
                QRectF(box.left() + 14, box.center().y() - 7.5, 15, 15),
                hueSolid(Hue::success).resolve(colours));
    painter.setPen(Palette::textPrimary().resolve(colours));
    painter.drawText(QRectF(box.left() + 14 + 15 + 8, box.top(), textWidth + 2, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace vantora
