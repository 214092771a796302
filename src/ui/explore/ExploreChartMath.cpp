/*
 * Turns scored lines into places in the chart and into the words around it. plotted is the shared
 * filter: the counts, the accessible text and the hit test go through it, so they agree on which
 * lines have a dot. dotCentre maps scores to points, and nearestSearch measures from the pointer
 * to those same points. The functions keep no state, and the caller supplies the plot rectangle.
 */
#include "ui/explore/ExploreChartMath.h"

#include <algorithm>
#include <cmath>

namespace vantora {

QList<ExploreLine> ExploreChartMath::plotted(const QList<ExploreLine>& lines) {
    QList<ExploreLine> dots;
    for (const ExploreLine& line : lines) {
        if (line.scored()) {
            dots << line;
        }
    }
    return dots;
}

int ExploreChartMath::popularAndEasyCount(const QList<ExploreLine>& lines) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const ExploreLine& line) { return line.popularAndEasy(); }));
}

QString ExploreChartMath::countsText(const QList<ExploreLine>& lines) {
    const qsizetype placed = plotted(lines).size();
    const QString easy = QString::number(popularAndEasyCount(lines)) + QStringLiteral(" popular and easy");
    // An empty list also lands here, since 0 equals 0, and reads "0 of 0 popular and easy".
    if (placed == lines.size()) {
        return QString::number(popularAndEasyCount(lines)) + QStringLiteral(" of ") +
               QString::number(placed) + QStringLiteral(" popular and easy");
    }
    return QString::number(placed) + QStringLiteral(" of ") + QString::number(lines.size()) +
           QStringLiteral(" placed · ") + easy;
}

std::optional<QString> ExploreChartMath::highlighted(const std::optional<QString>& hovered,
                                                     const QSet<QString>& selection) {
    if (hovered) {
        return hovered;
    }
    if (selection.size() == 1) {
        return *selection.cbegin();
    }
    return std::nullopt;
}

QString ExploreChartMath::helpText() {
    return QStringLiteral("Each dot is a search. The further up, the more people search it; the "
                          "further right, the harder it is to rank for. The green corner is the "
                          "one worth a new app: searches people make, popularity ") +
           QString::number(popularFloor) +
           QStringLiteral(" or more, that are easy to rank for, difficulty under ") +
           QString::number(easyCeiling) +
           QStringLiteral(". Hover a dot to see which search it is; click it to open it in the "
                          "inspector.");
}

QString ExploreChartMath::accessibleText(const QList<ExploreLine>& lines) {
    return QStringLiteral("Popularity against difficulty, ") + QString::number(plotted(lines).size()) +
           QStringLiteral(" searches, ") + QString::number(popularAndEasyCount(lines)) +
           QStringLiteral(" popular and easy");
}

QPointF ExploreChartMath::dotCentre(const QRectF& plot, int difficulty, int popularity) {
    // Widget y grows downwards, so popularity is taken from 100 to put high scores on top. In a
    // plot at (40, 10) sized 500 by 200, difficulty 30 and popularity 25 land at (190, 160).
    return {plot.left() + plot.width() * difficulty / 100.0,
            plot.top() + plot.height() * (100 - popularity) / 100.0};
}

std::optional<QString> ExploreChartMath::nearestSearch(const QList<ExploreLine>& lines,
                                                       const QRectF& plot, const QPointF& pointer) {
    std::optional<QString> nearest;
    double best = pickRadius;
    // plotted drops lines that lack a score, which is what allows both optionals to be
    // dereferenced below.
    for (const ExploreLine& line : plotted(lines)) {
        const QPointF centre = dotCentre(plot, line.difficulty->value, *line.popularity);
        const double distance = std::hypot(centre.x() - pointer.x(), centre.y() - pointer.y());
        // The strict test keeps the earlier line on a tie; the second one lets a first dot exactly
        // 14 away still count.
        if (distance < best || (!nearest && distance <= best)) {
            best = distance;
            nearest = line.search.text;
        }
    }
    return nearest;
}

QPointF ExploreChartMath::tooltipCentre(const QRectF& plot, const QPointF& dot) {
    // The right bound is applied last, so it wins in a plot narrower than 160. With the left edge
    // at 40, a dot at x 50 gives 120; with the top at 10, a dot at y 45 gives 32 rather than 15.
    const double x = std::min(std::max(dot.x(), plot.left() + 80), plot.right() - 80);
    const double y = std::max(dot.y() - 30, plot.top() + 22);
    return {x, y};
}

} // namespace vantora
