#pragma once

#include <optional>

#include <QWidget>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/TrendChartMath.h"

namespace vantora {

class KitLabel;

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
    // The clock the empty chart's domain is taken from; tests pin it.
    void setNow(QDateTime now);

private:
    friend class TrendPlot;
    QString formatted(double value) const;
    void refreshHeader();

    Options m_options;
    std::optional<QDateTime> m_hovered;
    QDateTime m_now;
    bool m_reduceMotion = false;
    KitLabel* m_figure;
    KitLabel* m_dateLine;
    QWidget* m_plot;
};

} // namespace vantora
