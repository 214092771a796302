#pragma once

#include <optional>

#include <QPointF>
#include <QWidget>

class QVariantAnimation;

#include "ui/kit/DynamicColor.h"
#include "ui/kit/TrendChartMath.h"

namespace vantora {

class CrossFade;
class KitLabel;
class RollingFigure;

// A chart of one dated series: a caption, a large figure (the summary, or the hovered point's
// value with its date), and rounded bars or a step line over a fading area. The pointer picks
// the nearest point, dims the other bars and shows a tooltip.
class TrendChart : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString title;
        QList<TrendPoint> points;
        std::optional<QString> summary;
        TrendStyle style = TrendStyle::bars;
        DynamicColor tint;
        bool weekly = false;
        QString unit;
        int plotHeight = 160;
        TrendFormat format; // empty: whole numbers with grouping
    };

    explicit TrendChart(Options options, QWidget* parent = nullptr);

    void setReduceMotion(bool reduced) { m_reduceMotion = reduced; }
    // The moment under the pointer; the nearest point is shown for it.
    void setHovered(std::optional<QDateTime> moment);
    std::optional<TrendPoint> hoveredPoint() const;
    const Options& options() const { return m_options; }
    QString figureText() const;
    QString dateLineText() const;
    // The figure's digits roll to a new value, and the tooltip glides to a newly hovered point;
    // under reduced motion the figure changes at once and the glide is the short ease.
    RollingFigure* figure() const { return m_figure; }
    QVariantAnimation* tooltipGlide() const { return m_glide; }
    // The date line fades in as a point is first hovered and out, still saying its date, when
    // none is, over the short ease; a move between points cross-fades its text.
    QVariantAnimation* dateLineFade() const { return m_dateFade; }
    double dateLineOpacity() const;
    const KitLabel* dateLine() const { return m_dateLine; }
    // Where the tooltip's centre is drawn now, in the plot's coordinates; none while hidden.
    std::optional<QPointF> tooltipShownCentre() const;
    // The clock the empty chart's domain is taken from; tests pin it.
    void setNow(QDateTime now);

private:
    friend class TrendPlot;
    QString formatted(double value) const;
    void refreshHeader(bool animate);
    // The tooltip's centre for a hovered point, where it comes to rest.
    std::optional<QPointF> tooltipTarget() const;

    Options m_options;
    std::optional<QDateTime> m_hovered;
    QDateTime m_now;
    bool m_reduceMotion = false;
    RollingFigure* m_figure;
    KitLabel* m_dateLine;
    QWidget* m_plot;
    // The tooltip glides from where it was drawn to where the new point puts it.
    QVariantAnimation* m_glide;
    std::optional<QPointF> m_glideFrom;
    bool m_dateShown = false;
    QVariantAnimation* m_dateFade;
    CrossFade* m_dateCrossFade;
};

} // namespace vantora
