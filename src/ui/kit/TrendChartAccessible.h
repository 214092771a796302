#pragma once

#include <QAccessibleWidget>

namespace vantora {

class TrendChart;

// What assistive technology is told of a trend chart: a chart named by its title whose value is
// the caller's summary (empty without one). Its header and plot stay reachable inside it.
class TrendChartAccessible : public QAccessibleWidget {
public:
    explicit TrendChartAccessible(TrendChart& chart);

    // Has every trend chart made from now on described by this class; the first call does it.
    static void install();

    QString text(QAccessible::Text kind) const override;

private:
    TrendChart& chart() const;
};

} // namespace vantora
