#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QPointF>
#include <QWidget>

#include "tracking/RankPoint.h"

namespace vantora {

// A small line of ranks over days, rank 1 at the top, green when the app climbed and orange
// when it fell, with a dot on the newest check. Fewer than two points leave the box empty.
class RankSparkline : public QWidget {
    Q_OBJECT

public:
    RankSparkline(QList<RankPoint> points, int width, int height,
                  std::optional<std::pair<QString, QString>> days, bool showsArea,
                  QWidget* parent = nullptr);

    // Where each point stands in a box of that size. A day span of zero or less (one day, or
    // days out of order) puts every point in the middle, and days that do not parse stand at
    // the end, so no coordinate is ever NaN.
    static QList<QPointF> layout(const QList<RankPoint>& points,
                                 const std::optional<std::pair<QString, QString>>& days,
                                 double width, double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RankPoint> m_points;
    std::optional<std::pair<QString, QString>> m_days;
    bool m_showsArea;
};

} // namespace vantora
