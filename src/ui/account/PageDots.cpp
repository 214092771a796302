/*
 * Paints a row of step capsules and animates the change of the current one. setCurrent keeps the
 * old index in m_from and the new one in m_current, then runs m_move from 0 to 1; each value it
 * reports asks for a repaint, in which paintEvent mixes widths and colours between the two
 * indexes. A stopped m_move counts as 1, so stopping it is enough to finish a change.
 */
#include "ui/account/PageDots.h"

#include <algorithm>

#include <QPainter>

#include "platform/MotionPreference.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"

namespace vantora {

namespace {

constexpr int pageDotsGap = 6;
constexpr int pageDotsHeight = 6;

// Channels are clamped because a spring can carry t past 1: from 0.5 to 1.0 at t = 1.1 gives 1.05,
// which is cut to 1.0.
QColor pageDotsBlend(const QColor& from, const QColor& to, double t) {
    const auto mixed = [t](double a, double b) { return float(std::clamp(a + (b - a) * t, 0.0, 1.0)); };
    return QColor::fromRgbF(mixed(from.redF(), to.redF()), mixed(from.greenF(), to.greenF()),
                            mixed(from.blueF(), to.blueF()), mixed(from.alphaF(), to.alphaF()));
}

} // namespace

PageDots::PageDots(int count, QWidget* parent)
    : QWidget(parent)
    , m_count(count) {
    setAccessibleName(label(0, count));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_move.setStartValue(1.0);
    m_move.setEndValue(1.0);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PageDots::setCurrent(int current) {
    if (m_current == current) {
        return;
    }
    // The old index must be saved before it is overwritten, or both ends of the move would be the
    // same dot.
    m_from = m_current;
    m_current = current;
    setAccessibleName(label(current, m_count));
    // Unseen, or under reduced motion, the dots are simply where the step puts them.
    if (!isVisible() || (m_motion != nullptr && m_motion->reduced())) {
        m_move.stop();
    } else {
        runMotion(m_move, 0.0, 1.0, Motion::standard());
    }
    update();
}

QString PageDots::label(int current, int count) {
    return QStringLiteral("Step %1 of %2").arg(current + 1).arg(count);
}

int PageDots::dotWidth(int index, int current) {
    return index == current ? 18 : 6;
}

QColor PageDots::dotColour(int index, int current, bool dark) {
    if (index == current) {
        return hueSolid(Hue::accent).resolve(dark);
    }
    return (index < current ? Palette::accentMuted() : Palette::controlFillActive()).resolve(dark);
}

QSize PageDots::sizeHint() const {
    // The widths always add up to the same: one dot is wide, whichever it is.
    int width = 0;
    // Three dots give 18 + 6 + 6 and two gaps of 6, so 42, provided m_current is one of them.
    for (int i = 0; i < m_count; ++i) {
        width += dotWidth(i, m_current) + (i > 0 ? pageDotsGap : 0);
    }
    return {std::max(width, 1), pageDotsHeight};
}

void PageDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    const double t =
        m_move.state() != QAbstractAnimation::Stopped ? m_move.currentValue().toDouble() : 1.0;
    double x = (width() - sizeHint().width()) / 2.0;
    const double y = (height() - pageDotsHeight) / 2.0;
    for (int i = 0; i < m_count; ++i) {
        const double from = dotWidth(i, m_from);
        // Halfway through, the old and the new dot are both 12 wide, so their sum stays 24 and the
        // row keeps its place; the floor at 0 guards against a spring's overshoot.
        const double w = std::max(0.0, from + (dotWidth(i, m_current) - from) * t);
        const QColor colour =
            pageDotsBlend(dotColour(i, m_from, dark), dotColour(i, m_current, dark), t);
        painter.fillPath(KitPaint::capsule(QRectF(x, y, w, pageDotsHeight)), colour);
        x += w + pageDotsGap;
    }
}

} // namespace vantora
