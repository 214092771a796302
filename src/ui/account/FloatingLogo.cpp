#include "ui/account/FloatingLogo.h"

#include <cmath>

#include <QEasingCurve>
#include <QPainter>
#include <QTimer>

#include "platform/MotionPreference.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hue.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {

namespace {

constexpr double floatingLogoLow = 3;
constexpr double floatingLogoHigh = -4;
// Room for the drift and the shadow below the mark.
constexpr int floatingLogoRoom = 20;
// The shadow: black at 12 %, blurred by 18 pixels, 8 pixels below the mark.
constexpr double shadowOpacity = 31 / 255.0;
constexpr double shadowBlur = 18;
constexpr double shadowDrop = 8;

} // namespace

FloatingLogo::FloatingLogo(int size, const MotionPreference* motion, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_motion(motion)
    , m_drift(new QTimer(this)) {
    hideFromAccessibility(*this);
    setFixedSize(sizeHint());
    m_drift->setSingleShot(true);
    m_drift->setTimerType(Qt::PreciseTimer);
    connect(m_drift, &QTimer::timeout, this, &FloatingLogo::drift);
    if (m_motion != nullptr) {
        connect(m_motion, &Observable::changed, this, &FloatingLogo::follow);
    }
    place(floatingLogoLow);
}

double FloatingLogo::offsetAt(double progress) {
    const double half = progress < 0.5 ? progress * 2 : (1 - progress) * 2;
    const double eased = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half);
    return floatingLogoLow + (floatingLogoHigh - floatingLogoLow) * eased;
}

QSize FloatingLogo::sizeHint() const {
    return {m_size, m_size + floatingLogoRoom};
}

void FloatingLogo::place(double offset) {
    // Only a move to another device pixel draws.
    const int top = int(std::lround((offset - floatingLogoHigh) * devicePixelRatioF()));
    if (top != m_top) {
        m_top = top;
        update();
    }
}

void FloatingLogo::drift() {
    const qint64 now = m_clock.elapsed();
    place(offsetAt(double(now % cycleMs) / cycleMs));
    // The first moment, a frame apart, at which the mark stands on another device pixel.
    const double ratio = devicePixelRatioF();
    constexpr int frameMs = 16;
    int wait = frameMs;
    for (; wait < cycleMs; wait += frameMs) {
        const double offset = offsetAt(double((now + wait) % cycleMs) / cycleMs);
        if (int(std::lround((offset - floatingLogoHigh) * ratio)) != m_top) {
            break;
        }
    }
    m_drift->start(wait);
}

void FloatingLogo::follow() {
    // Only a mark on screen drifts, and only when the user has not asked for less motion.
    const bool drifts = m_seen && (m_motion == nullptr || !m_motion->reduced());
    if (drifts && !isFloating()) {
        m_floating = true;
        m_clock.start();
        drift();
    } else if (!drifts && isFloating()) {
        m_floating = false;
        m_drift->stop();
        place(floatingLogoLow);
    }
}

void FloatingLogo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_seen = true;
    // Each appearance starts again from the low point.
    m_floating = false;
    m_drift->stop();
    place(floatingLogoLow);
    follow();
}

void FloatingLogo::hideEvent(QHideEvent* event) {
    // A minimised window sends its widgets a hide event while they stay visible, so what
    // counts is the last event, not isVisible().
    QWidget::hideEvent(event);
    m_seen = false;
    follow();
}

const QImage& FloatingLogo::shadow(double devicePixelRatio) {
    if (m_shadow.isNull() || m_shadow.devicePixelRatio() != devicePixelRatio) {
        m_shadow = VantoraMark::shadowImage(m_size, shadowBlur, devicePixelRatio);
    }
    return m_shadow;
}

void FloatingLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double ratio = devicePixelRatioF();
    const double top = m_top / ratio;
    const double left = (width() - m_size) / 2.0;
    const double margin = std::ceil(shadowBlur);
    painter.setOpacity(shadowOpacity);
    painter.drawImage(QPointF(left - margin, top + shadowDrop - margin), shadow(ratio));
    painter.setOpacity(1);
    VantoraMark::paintGlow(painter, QPointF(left + m_size / 2.0, top + m_size / 2.0), m_size,
                           isDarkPalette(palette()));
    VantoraMark::paint(painter, QPointF(left + m_size / 2.0, top + m_size / 2.0), m_size,
                       hueSolid(Hue::accent).resolve(palette()));
}

} // namespace vantora
