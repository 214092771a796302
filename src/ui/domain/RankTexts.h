#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "tracking/RankPoint.h"
#include "ui/kit/Hue.h"

namespace vantora {

// The band a rank falls in, for the rank views' colours and words.
struct RankBand {
    QString label;
    Hue hue = Hue::neutral;
};

// The words, colours and sums of the small rank views, away from any widget. A rank below 1
// cannot come from a check and is treated as no rank at all.
struct RankTexts {
    static constexpr qint64 unranked = 201;

    // A rank as the views take it: none for a rank below 1.
    static std::optional<qint64> place(std::optional<qint64> rank);
    // A rank or 201 for none, the value ranks are subtracted and plotted as.
    static qint64 plotted(std::optional<qint64> rank);
    static std::optional<RankBand> band(std::optional<qint64> rank);

    static QString badgeText(std::optional<qint64> rank, bool checked);
    static QString badgeHelp(std::optional<qint64> rank, bool checked);
    static QString badgeSpoken(std::optional<qint64> rank, bool checked);
    static QString positionSpoken(std::optional<qint64> rank, bool checked);
    // "up 3", "down 12"; empty for no change.
    static QString deltaSpoken(qint64 change);

    // The change between the last two points of a history (two places gained is 2).
    static qint64 latestChange(const QList<RankPoint>& history);
    // The points of the last 8 calendar days up to the newest point.
    static QList<RankPoint> week(const QList<RankPoint>& history);
    static std::optional<std::pair<QString, QString>> weekDays(const QList<RankPoint>& history);
    static qint64 weekChange(const QList<RankPoint>& history);
    static QString pointText(const RankPoint& point);
    static QString weekSummary(const QList<RankPoint>& week);
    // The trend's tooltip for a history.
    static QString trendHelp(const QList<RankPoint>& history);
    // Whether the week has two points and one of them a rank.
    static bool trendDrawable(const QList<RankPoint>& week);
    // Success when the app climbed from the first to the last point, warning when it fell,
    // neutral otherwise.
    static Hue sparklineHue(const QList<RankPoint>& points);
    // The vertical domain on negated plotted ranks, padded so a short climb still shows.
    static std::pair<double, double> rankDomain(const QList<RankPoint>& points);
};

} // namespace vantora
