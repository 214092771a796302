#pragma once

#include <optional>

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include "ui/explore/ExploreLine.h"

namespace vantora {

// Where each search sits: difficulty across and popularity up, both 0 to 100, and which dot a
// pointer names. No widget here, so the chart's reading is checked on its own.
class ExploreChartMath {
public:
    static constexpr int popularFloor = 25;
    static constexpr int easyCeiling = 40;
    static constexpr double pickRadius = 14;

    // The lines with both scores, in their order.
    static QList<ExploreLine> plotted(const QList<ExploreLine>& lines);
    static int popularAndEasyCount(const QList<ExploreLine>& lines);
    // "7 of 40 popular and easy", or "31 of 40 placed · 5 popular and easy" while some lack a
    // score.
    static QString countsText(const QList<ExploreLine>& lines);
    // The hovered search, else the one selected search, else none.
    static std::optional<QString> highlighted(const std::optional<QString>& hovered,
                                              const QSet<QString>& selection);
    static QString helpText();
    static QString accessibleText(const QList<ExploreLine>& lines);

    // A score's place in the plot.
    static QPointF dotCentre(const QRectF& plot, int difficulty, int popularity);
    // The search of the closest dot within the pick radius; the earlier line wins a tie.
    static std::optional<QString> nearestSearch(const QList<ExploreLine>& lines, const QRectF& plot,
                                                const QPointF& pointer);
    // The tooltip's centre for a dot: kept 80 inside the plot's sides and 22 below its top.
    static QPointF tooltipCentre(const QRectF& plot, const QPointF& dot);
};

} // namespace vantora
