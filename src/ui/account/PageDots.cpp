#include "ui/account/PageDots.h"

#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"

namespace vantora {

namespace {

constexpr int pageDotsGap = 6;

} // namespace

PageDots::PageDots(int count, QWidget* parent)
    : QWidget(parent)
    , m_count(count) {
    setAccessibleName(label(0, count));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageDots::setCurrent(int current) {
    if (m_current == current) {
        return;
    }
    m_current = current;
    setAccessibleName(label(current, m_count));
    updateGeometry();
    update();
}

QString PageDots::label(int current, int count) {
    return QStringLiteral("Step %1 of %2").arg(current + 1).arg(count);
}

int PageDots::dotWidth(int index, int current) {
    return index == current ? 18 : 6;
}

QSize PageDots::sizeHint() const {
    int width = 0;
    for (int i = 0; i < m_count; ++i) {
        width += dotWidth(i, m_current) + (i > 0 ? pageDotsGap : 0);
    }
    return {std::max(width, 1), 6};
}

void PageDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    double x = (width() - sizeHint().width()) / 2.0;
    const double y = (height() - 6) / 2.0;
    for (int i = 0; i < m_count; ++i) {
        const int w = dotWidth(i, m_current);
        QColor colour = Palette::track().resolve(dark);
        if (i == m_current) {
            colour = hueSolid(Hue::accent).resolve(dark);
        } else if (i < m_current) {
            colour = hueSolid(Hue::accent).resolve(dark);
            colour.setAlphaF(0.35);
        }
        painter.fillPath(KitPaint::capsule(QRectF(x, y, w, 6)), colour);
        x += w + pageDotsGap;
    }
}

} // namespace vantora
