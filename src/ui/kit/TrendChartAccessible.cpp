/*
 * Presents a trend chart to accessibility clients, through a factory that the chart's constructor
 * registers.
 */
#include "ui/kit/TrendChartAccessible.h"

#include "ui/kit/TrendChart.h"

namespace vantora {

namespace {

QAccessibleInterface* trendChartAccessibleFactory(const QString&, QObject* object) {
    if (auto* chart = qobject_cast<TrendChart*>(object)) {
        return new TrendChartAccessible(*chart);
    }
    // Null leaves objects of other classes to the other factories.
    return nullptr;
}

} // namespace

TrendChartAccessible::TrendChartAccessible(TrendChart& chart)
    : QAccessibleWidget(&chart, QAccessible::Chart) {}

void TrendChartAccessible::install() {
    // A static local is initialised once, so making many charts does not register the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(&trendChartAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

TrendChart& TrendChartAccessible::chart() const {
    // The cast holds because the constructor accepts nothing but a TrendChart.
    return *static_cast<TrendChart*>(widget());
}

QString TrendChartAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) {
        return chart().options().title;
    }
    if (kind == QAccessible::Value) {
        return chart().options().summary.value_or(QString());
    }
    return QAccessibleWidget::text(kind);
}

} // namespace vantora
