/*
 * Draws one dated series as bars or a step line, and keeps a figure, a date line and a tooltip in
 * step with the pointer. TrendPlot turns the pointer's x into a moment and passes it to
 * TrendChart::setHovered, which finds the nearest point, refreshes the header, starts the
 * tooltip's glide and has the plot repaint. The plot holds no data of its own: it reads options,
 * clock and hover state from the chart whenever it needs them. Points must be in date order by
 * then, because the domain is taken from the first and last; the constructor sorts them.
 */
#include "ui/kit/TrendChart.h"

#include <cmath>
#include <utility>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui/kit/ChartTooltip.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RollingFigure.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TrendChartAccessible.h"

namespace vantora {

using namespace TrendChartMath;

namespace {

// barFloor in TrendChartMath subtracts the same 24 from the plot height, so the two must change
// together or the bars no longer reach 6 pixels below the baseline.
constexpr double axisHeight = 24;
constexpr double valueAxisWidth = 44;

QFont axisFont(const QFont& base, int pixelSize = 11, QFont::Weight weight = QFont::Normal) {
    return pixelFont(base, pixelSize, weight);
}

} // namespace

// The plotted area with its axes and the hover tooltip.
class TrendPlot : public QWidget {
public:
    // Reads the chart's options at once, so the chart must have them in place before it makes its
    // plot. Mouse tracking brings move events without a pressed button, which hovering depends on.
    explicit TrendPlot(TrendChart* chart)
        : QWidget(chart)
        , m_chart(chart) {
        setMouseTracking(true);
        setFixedHeight(chart->m_options.plotHeight);
    }

    // The values stand to the right of this area and the dates below it. A widget narrower than
    // the value axis gives a width of 0, never a negative one, and the height stays at least 1.
    QRectF plotRect() const {
        return QRectF(0, 0, std::max(0.0, width() - valueAxisWidth),
                      std::max(1.0, height() - axisHeight));
    }

    std::pair<QDateTime, QDateTime> domain() const {
        const TrendChart::Options& o = m_chart->m_options;
        return dateDomain(o.points, o.style, o.weekly, m_chart->m_now);
    }

    // Places a date by its share of the domain: three days into a ten-day domain on a 400 pixel
    // plot is x = 120. A domain without length puts everything at the left edge instead of
    // dividing by zero.
    double xOf(const QDateTime& date) const {
        const auto [first, last] = domain();
        const double span = double(first.msecsTo(last));
        const QRectF plot = plotRect();
        if (!(span > 0)) {
            return plot.left();
        }
        return plot.left() + plot.width() * double(first.msecsTo(date)) / span;
    }

    // Zero lies on the plot's bottom and the ceiling on its top. With a largest value of 100 the
    // ceiling is 108, so 54 stands halfway up; a negative value falls below the plot, which
    // barFloor makes use of.
    double yOf(double value) const {
        const QRectF plot = plotRect();
        const double ceiling = valueCeiling(m_chart->m_options.points);
        return plot.bottom() - plot.height() * value / ceiling;
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        const auto [first, last] = domain();
        const QRectF plot = plotRect();
        if (plot.width() <= 0) {
            return;
        }
        // The inverse of xOf. Clamping the share means that a pointer over the value labels counts
        // as the end of the domain, not as a moment beyond it.
        const double share = std::clamp((event->position().x() - plot.left()) / plot.width(), 0.0,
                                         1.0);
        m_chart->setHovered(first.addMSecs(qint64(double(first.msecsTo(last)) * share)));
    }

    void leaveEvent(QEvent*) override { m_chart->setHovered(std::nullopt); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDarkPalette(palette());
        const TrendChart::Options& o = m_chart->m_options;
        const QRectF plot = plotRect();
        const double ceiling = valueCeiling(o.points);
        // The axes are painted before the clip is set, because their labels lie outside the plot.
        paintValueAxis(painter, plot, ceiling, dark);
        paintDateAxis(painter, plot, dark);

        const std::optional<TrendPoint> hovered = m_chart->hoveredPoint();
        const QColor tint = o.tint.resolve(dark);
        painter.save();
        painter.setClipRect(plot);
        if (o.style == TrendStyle::bars) {
            // The distance between two moments one unit apart is the width of a day or week. Both
            // moments lie far outside the domain, but their offsets cancel out.
            const double unitWidth =
                xOf(QDateTime::fromSecsSinceEpoch(unitSeconds(o.weekly))) -
                xOf(QDateTime::fromSecsSinceEpoch(0));
            // The bars end 6 pixels below the plot, where the clip cuts them off. This hides their
            // rounded lower corners, whose radius is at most 6, so the bars meet the baseline
            // squarely.
            const double floorY = yOf(barFloor(ceiling, o.plotHeight));
            for (const TrendPoint& point : o.points) {
                const QDateTime start = unitStart(point.date, o.weekly);
                const double centre = xOf(start) + unitWidth / 2;
                // The remaining 28% of the unit is the gap between neighbouring bars.
                const double barWidth = unitWidth * 0.72;
                // Zero, negative and non-finite values get a faint stub in the track colour.
                // barTop makes the same test to choose the stub's height, so the two conditions
                // must agree.
                const bool stub = !(point.value > 0) || !std::isfinite(point.value);
                const double top = yOf(barTop(point.value, ceiling));
                const QRectF bar(centre - barWidth / 2, top, barWidth, floorY - top);
                // With nothing hovered every bar is fully opaque; otherwise those not equal to the
                // hovered point are dimmed. The opacity stays on the painter, so it is set back to
                // 1 after the loop for the rule drawn later.
                painter.setOpacity(!hovered || *hovered == point ? 1.0 : 0.35);
                if (stub) {
                    QColor track = Palette::track().resolve(dark);
                    track.setAlphaF(track.alphaF() * 0.4F);
                    fillRounded(painter, bar, std::min(6.0, barWidth / 2), track);
                } else {
                    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
                    QColor bottom = tint;
                    bottom.setAlphaF(0.7F);
                    fill.setColorAt(0, tint);
                    fill.setColorAt(1, bottom);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(fill);
                    const double r = std::min(6.0, barWidth / 2);
                    painter.drawRoundedRect(bar, r, r);
                }
            }
            painter.setOpacity(1);
        } else if (!o.points.isEmpty()) {
            QPainterPath line;
            for (qsizetype i = 0; i < o.points.size(); ++i) {
                const double x = xOf(o.points[i].date);
                const double y = yOf(std::isfinite(o.points[i].value) ? o.points[i].value : 0);
                if (i == 0) {
                    line.moveTo(x, y);
                } else {
                    // Goes level to the new date first and only then up or down, so a value holds
                    // until the next point replaces it. Going straight to the new point would draw
                    // a slope.
                    line.lineTo(x, line.currentPosition().y());
                    line.lineTo(x, y);
                }
            }
            // The last value holds to the plot's right edge, which also gives a single point a
            // visible line.
            line.lineTo(std::max(line.currentPosition().x(), plot.right()),
                        line.currentPosition().y());
            // The area is closed on a copy, so that the stroke below follows only the steps and
            // not the area's sides and bottom.
            QPainterPath area = line;
            area.lineTo(line.currentPosition().x(), plot.bottom());
            area.lineTo(xOf(o.points.first().date), plot.bottom());
            area.closeSubpath();
            QLinearGradient fade(plot.topLeft(), plot.bottomLeft());
            QColor top = tint;
            top.setAlphaF(0.22F);
            QColor clear = tint;
            clear.setAlphaF(0);
            fade.setColorAt(0, top);
            fade.setColorAt(1, clear);
            painter.fillPath(area, fade);
            QPen pen(tint, 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            painter.strokePath(line, pen);
        }
        if (hovered) {
            QColor rule = Palette::textSecondary().resolve(dark);
            rule.setAlphaF(0.35F);
            // The rule stands on the point's own date for steps but in the middle of the day or
            // week for bars, matching the bar's centre.
            double x = xOf(hovered->date);
            if (o.style == TrendStyle::bars) {
                x = xOf(unitStart(hovered->date, o.weekly).addSecs(unitSeconds(o.weekly) / 2));
            }
            painter.setPen(QPen(rule, 1));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            if (o.style == TrendStyle::steps) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(tint);
                painter.drawEllipse(QPointF(x, yOf(hovered->value)), 3.5, 3.5);
            }
        }
        // Lifts the clip before the tooltip is painted, so the tooltip is not cut off at the
        // plot's edge, and comes last so that it lies on top.
        painter.restore();
        if (hovered) {
            paintTooltip(painter, plot, *hovered, dark);
        }
    }

private:
    void paintValueAxis(QPainter& painter, const QRectF& plot, double ceiling, bool dark) {
        const QColor separator = Palette::separator().resolve(dark);
        painter.setFont(axisFont(font()));
        for (double tick : niceTicks(ceiling, 3)) {
            const double y = yOf(tick);
            QPen pen(separator, tick == 0 ? 1.0 : 0.75);
            if (tick != 0) {
                // Qt measures dashes in pen widths, so dividing by the 0.75 width gives dashes of
                // 2 pixels and gaps of 3. The zero line stays solid.
                pen.setDashPattern({2 / 0.75, 3 / 0.75});
            }
            painter.setPen(pen);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(Palette::textTertiary().resolve(dark));
            painter.drawText(QRectF(plot.right() + 6, y - 8, valueAxisWidth - 6, 16),
                             Qt::AlignLeft | Qt::AlignVCenter, m_chart->formatted(tick));
        }
    }

    void paintDateAxis(QPainter& painter, const QRectF& plot, bool dark) {
        const TrendChart::Options& o = m_chart->m_options;
        const auto [first, last] = domain();
        const QString format = axisDateFormat(o.points, m_chart->m_now);
        painter.setFont(axisFont(font()));
        // Bars stand in the middle of their day or week, so their labels do too.
        const qint64 shift = o.style == TrendStyle::bars ? unitSeconds(o.weekly) / 2 : 0;
        for (const QDateTime& tick : dateTicks(first, last, o.weekly, 5)) {
            const double x = xOf(tick.addSecs(shift));
            // Shifted by half a unit, a tick on the domain's end falls outside the plot. Five
            // daily bars get ticks at days 0 to 5, and the sixth, moved to 5.5, is skipped.
            if (x > plot.right()) {
                continue;
            }
            painter.setPen(QPen(Palette::separator().resolve(dark), 0.5));
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
            painter.setPen(Palette::textTertiary().resolve(dark));
            // The label names the unshifted tick in UTC, the zone unitStart cuts days in; local
            // time could name the day before or after.
            const QString text = QLocale().toString(tick.toUTC().date(), format);
            const double labelWidth = QFontMetricsF(painter.font()).horizontalAdvance(text) + 2;
            // Labels near an edge are pushed inwards to stay whole. The inner max keeps the upper
            // bound from dropping below 0 when the label is wider than the widget, as std::clamp
            // needs ordered bounds.
            const double left = std::clamp(x - labelWidth / 2, 0.0,
                                           std::max(0.0, width() - labelWidth));
            painter.drawText(QRectF(left, plot.bottom() + 4, labelWidth, axisHeight - 4),
                             Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }

public:
    // Public because TrendChart::tooltipTarget asks for it outside painting. It is worked out from
    // the current plot size on each call, so a glide under way heads for the right place even
    // after a resize.
    QPointF tooltipRest(const TrendPoint& point) const {
        const TrendChart::Options& o = m_chart->m_options;
        const double x = xOf(point.date.addSecs(unitSeconds(o.weekly) / 2));
        return tooltipCentre(plotRect(), x, yOf(point.value));
    }

private:
    void paintTooltip(QPainter& painter, const QRectF&, const TrendPoint& point, bool dark) {
        const TrendChart::Options& o = m_chart->m_options;
        const QPointF centre = m_chart->tooltipShownCentre().value_or(tooltipRest(point));
        paintChartTooltip(painter, centre, dateLabel(point.date, o.weekly),
                          tooltipValueText(point.value, o.format, o.unit), font(), dark);
    }

    TrendChart* m_chart;
};

TrendChart::TrendChart(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_now(QDateTime::currentDateTimeUtc())
    , m_figure(new RollingFigure(QString(), TextStyle::numeralLarge, Palette::textPrimary(), 1.0))
    , m_dateLine(new KitLabel(QString(), TextStyle::body, Palette::textSecondary()))
    , m_glide(new QVariantAnimation(this))
    , m_dateFade(new QVariantAnimation(this))
    , m_dateCrossFade(new CrossFade(m_dateLine)) {
    // Registered before this chart can be asked for its accessible interface.
    TrendChartAccessible::install();
    connect(m_dateFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double shown = value.toDouble();
        const DynamicColor secondary = Palette::textSecondary();
        const auto faded = [shown](QColor colour) {
            colour.setAlphaF(float(colour.alphaF() * shown));
            return colour;
        };
        // Scales the alpha of the light and the dark colour alike, so the label still follows a
        // change of theme in the middle of a fade.
        m_dateLine->setColour(DynamicColor(faded(secondary.light()), faded(secondary.dark())));
    });
    // A date line that has faded out leaves the row.
    connect(m_dateFade, &QVariantAnimation::finished, this, [this] {
        // Reads the state as it is when the fade ends: after a fade in the line stays, after a
        // fade out it is hidden.
        m_dateLine->setVisible(m_dateShown);
    });
    m_glide->setStartValue(0.0);
    m_glide->setEndValue(1.0);
    // The glide only runs from 0 to 1 and causes repaints; tooltipShownCentre turns its value into
    // a position. The plot is made further down, so the glide must not start before then.
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this] { m_plot->update(); });
    // Callers hand points in date order; a stray one out of order must not reverse the domain.
    m_options.points = sortedByDate(std::move(m_options.points));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    auto* title = new KitLabel(m_options.title, TextStyle::caption, Palette::textSecondary());
    title->setPixelFont(12, QFont::DemiBold);
    header->addWidget(title);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The labels are made without a parent. Once their layouts hang from the column, which belongs
    // to the chart, the chart owns them.
    row->addWidget(m_figure, 0, Qt::AlignBaseline);
    row->addWidget(m_dateLine, 0, Qt::AlignBaseline);
    row->addStretch(1);
    header->addLayout(row);
    column->addLayout(header);
    m_plot = new TrendPlot(this);
    column->addWidget(m_plot);
    // Hidden explicitly, so that showing the chart does not bring it up along with the other
    // children.
    m_dateLine->hide();
    refreshHeader(false);
}

QString TrendChart::formatted(double value) const {
    return m_options.format ? m_options.format(value) : defaultFormat(value);
}

void TrendChart::setNow(QDateTime now) {
    m_now = std::move(now);
    m_plot->update();
}

void TrendChart::setHovered(std::optional<QDateTime> moment) {
    // Both are read before m_hovered changes, since they are derived from it, and the tooltip's
    // place also before the glide is stopped, since a stopped glide reports the target.
    const std::optional<TrendPoint> before = hoveredPoint();
    const std::optional<QPointF> shown = tooltipShownCentre();
    m_hovered = std::move(moment);
    // Moves that stay nearest to the same point end here, so they neither restart the glide nor
    // roll the figure again.
    if (hoveredPoint() == before) {
        return;
    }
    refreshHeader(true);
    m_glide->stop();
    m_glideFrom.reset();
    // A tooltip already out moves to the new point; one that appears starts where it rests.
    if (shown && hoveredPoint()) {
        m_glideFrom = shown;
        const MotionToken& motion = Motion::forHover(m_reduceMotion);
        m_glide->setDuration(motion.durationMs());
        m_glide->setEasingCurve(motion.easingCurve());
        m_glide->start();
    }
    m_plot->update();
}

std::optional<QPointF> TrendChart::tooltipTarget() const {
    const std::optional<TrendPoint> point = hoveredPoint();
    if (!point) {
        return std::nullopt;
    }
    // The constructor makes m_plot a TrendPlot and nothing replaces it, so the cast holds.
    return static_cast<const TrendPlot*>(m_plot)->tooltipRest(*point);
}

std::optional<QPointF> TrendChart::tooltipShownCentre() const {
    const std::optional<QPointF> target = tooltipTarget();
    if (!target || !m_glideFrom || m_glide->state() != QAbstractAnimation::Running) {
        return target;
    }
    // Halfway from (100, 40) to (200, 60) the centre is (150, 50). A new hover during a glide
    // starts from this place, so the tooltip does not jump.
    const double t = m_glide->currentValue().toDouble();
    return *m_glideFrom + (*target - *m_glideFrom) * t;
}

std::optional<TrendPoint> TrendChart::hoveredPoint() const {
    const std::optional<qsizetype> index = nearestPoint(m_options.points, m_hovered);
    if (!index) {
        return std::nullopt;
    }
    return m_options.points[*index];
}

QString TrendChart::figureText() const {
    if (const std::optional<TrendPoint> point = hoveredPoint()) {
        return formatted(point->value);
    }
    return m_options.summary.value_or(QStringLiteral("–"));
}

QString TrendChart::dateLineText() const {
    const std::optional<TrendPoint> point = hoveredPoint();
    if (!point) {
        return {};
    }
    // Asks for the plain date even for weekly points, because dateLabel would otherwise add a
    // second "Week of".
    const QString date = dateLabel(point->date, false);
    return (m_options.weekly ? QStringLiteral("week of ") : QStringLiteral("on ")) + date;
}

void TrendChart::refreshHeader(bool animate) {
    if (animate) {
        m_figure->roll(figureText(), m_reduceMotion);
    } else {
        m_figure->setFullText(figureText());
    }
    m_figure->setColour(!hoveredPoint() && !m_options.summary ? Palette::textTertiary()
                                                              : Palette::textPrimary());
    const bool hovered = hoveredPoint().has_value();
    const bool fade = animate && isVisible();
    // Starts while the label still has its old text, so it must come before setText below. A first
    // hover uses the fade in instead.
    if (hovered && m_dateShown && fade && m_dateLine->text() != dateLineText()) {
        m_dateCrossFade->run(Motion::reduced());
    }
    if (hovered) {
        m_dateLine->setText(dateLineText());
    }
    if (hovered != m_dateShown) {
        // Read before m_dateShown flips, because an idle fade's opacity is derived from that flag.
        // A fade turned round midway carries on from the opacity it had reached.
        const double from = dateLineOpacity();
        m_dateShown = hovered;
        // Needed on the way out too: the line has to stay visible while it fades, and the finished
        // handler hides it.
        m_dateLine->show();
        // The same short ease whatever the motion setting: a fade moves nothing.
        runMotion(*m_dateFade, from, hovered ? 1.0 : 0.0, Motion::reduced());
        // Without animation, or while the chart is not visible, the fade jumps straight to its end
        // value.
        if (!fade) {
            m_dateFade->setCurrentTime(m_dateFade->duration());
        }
    }
}

double TrendChart::dateLineOpacity() const {
    if (m_dateFade->state() == QAbstractAnimation::Running) {
        return m_dateFade->currentValue().toDouble();
    }
    return m_dateShown ? 1.0 : 0.0;
}

} // namespace vantora
