#include "ui/performance/Sparkline.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "ui/kit/FadingLine.h"

namespace vantora {

Sparkline::Sparkline(QList<double> values, int width, int height, DynamicColor colour,
                     QWidget* parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_width(width)
    , m_height(height)
    , m_colour(colour) {
    const bool draws = m_values.size() >= 2;
    setFixedSize(draws ? QSize(width, height) : QSize(0, 0));
    setVisible(draws);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<QPointF> Sparkline::points(const QList<double>& values, double width, double height) {
    QList<QPointF> result;
    if (values.isEmpty() || !(width > 0) || !(height > 0)) {
        return result;
    }
    double lo = 0;
    double hi = 0;
    bool seen = false;
    for (double value : values) {
        if (!std::isfinite(value)) {
            continue;
        }
        lo = seen ? std::min(lo, value) : value;
        hi = seen ? std::max(hi, value) : value;
        seen = true;
    }
    const double span = hi - lo;
    const double step = values.size() > 1 ? width / double(values.size() - 1) : 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double value = std::isfinite(values[i]) ? values[i] : lo;
        // A flat series (or one of a single finite value) has no span to divide by.
        const double y = span > 0 ? height - (value - lo) / span * height : height / 2;
        result.append(QPointF(double(i) * step, y));
    }
    return result;
}

QSize Sparkline::sizeHint() const {
    return m_values.size() >= 2 ? QSize(m_width, m_height) : QSize(0, 0);
}

void Sparkline::paintEvent(QPaintEvent*) {
    // The line is inset by its half width so round caps stay inside the box.
    const double inset = 1;
    const QList<QPointF> line =
        points(m_values, double(width()) - 2 * inset, double(height()) - 2 * inset);
    if (line.size() < 2) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(inset, inset);
    // The area rises from the series' least value, so a series without spread has none.
    double base = line.first().y();
    for (const QPointF& point : line) {
        base = std::max(base, point.y());
    }
    paintFadingLine(painter, line, m_colour.resolve(palette()), base, true);
}

} // namespace vantora
