#include "ui/account/FloatingLogo.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>

#include "platform/MotionPreference.h"
#include "ui/kit/Hue.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {

namespace {

constexpr double floatingLogoLow = 3;
constexpr double floatingLogoHigh = -4;
// Room for the drift and the shadow below the mark.
constexpr int floatingLogoRoom = 20;

} // namespace

FloatingLogo::FloatingLogo(int size, const MotionPreference* motion, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_motion(motion)
    , m_mark(new VantoraMark(size, hueSolid(Hue::accent), this)) {
    auto* shadow = new QGraphicsDropShadowEffect(m_mark);
    shadow->setColor(QColor(0, 0, 0, 31));
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 8);
    m_mark->setGraphicsEffect(shadow);
    m_mark->resize(size, size);
    setFixedSize(sizeHint());
    m_drift.setStartValue(0.0);
    m_drift.setEndValue(1.0);
    m_drift.setDuration(cycleMs);
    m_drift.setLoopCount(-1);
    connect(&m_drift, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { place(offsetAt(value.toDouble())); });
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
    m_mark->move((width() - m_size) / 2, int(std::lround(offset - floatingLogoHigh)));
}

void FloatingLogo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each appearance starts again from the low point.
    place(floatingLogoLow);
    if (m_motion == nullptr || !m_motion->reduced()) {
        m_drift.start();
    }
}

void FloatingLogo::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_drift.stop();
}

void FloatingLogo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(isFloating() ? offsetAt(m_drift.currentValue().toDouble()) : floatingLogoLow);
}

} // namespace vantora
