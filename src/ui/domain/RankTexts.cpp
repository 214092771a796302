/*
 * Turns single ranks and rank histories into the labels, colours and numbers the small rank views
 * show. Ranks pass through place() first and, for sums and drawing, through plotted(), so that a
 * missing rank still has a position. The week functions build on weekDays(), which sets the range,
 * and week(), which cuts the history to it. Histories must run from oldest to newest, since the
 * last point is taken as the newest.
 */
#include "ui/domain/RankTexts.h"

#include <algorithm>
#include <cstdlib>

#include "platform/DayString.h"
#include "ui/kit/ShortDayText.h"

namespace vantora {

std::optional<qint64> RankTexts::place(std::optional<qint64> rank) {
    if (rank && *rank < 1) {
        return std::nullopt;
    }
    return rank;
}

// Ranks of 201 and beyond are held at 201 too, so dropping from 198 to no rank counts as 3 places
// lost.
qint64 RankTexts::plotted(std::optional<qint64> rank) {
    const std::optional<qint64> value = place(rank);
    return value && *value < unranked ? *value : unranked;
}

std::optional<RankBand> RankTexts::band(std::optional<qint64> rank) {
    const std::optional<qint64> value = place(rank);
    if (!value) {
        return std::nullopt;
    }
    // Limits are tried upwards, so 10 is still in the first band and 11 falls to the second.
    if (*value <= 10) {
        return RankBand{QStringLiteral("Top 10"), Hue::success};
    }
    if (*value <= 50) {
        return RankBand{QStringLiteral("11 to 50"), Hue::teal};
    }
    return RankBand{QStringLiteral("51 to 200"), Hue::indigo};
}

QString RankTexts::badgeText(std::optional<qint64> rank, bool checked) {
    const std::optional<qint64> value = place(rank);
    if (value && checked) {
        return QStringLiteral("#%1").arg(*value);
    }
    if (!value && checked) {
        return QStringLiteral("200+");
    }
    return QStringLiteral("\u2013");
}

QString RankTexts::badgeHelp(std::optional<qint64> rank, bool checked) {
    // A rank decides by its band alone; checked matters just when there is none.
    if (const auto b = band(rank)) {
        return b->label + QStringLiteral(" in Apple's results");
    }
    return checked ? QStringLiteral("Not in Apple's first 200 results")
                   : QStringLiteral("Not checked yet");
}

QString RankTexts::badgeSpoken(std::optional<qint64> rank, bool checked) {
    if (!checked) {
        return QStringLiteral("Rank not checked");
    }
    const std::optional<qint64> value = place(rank);
    return value ? QStringLiteral("Rank %1").arg(*value) : QStringLiteral("Not in the first 200");
}

QString RankTexts::positionSpoken(std::optional<qint64> rank, bool checked) {
    if (!checked) {
        return QStringLiteral("Rank not checked");
    }
    const std::optional<qint64> value = place(rank);
    if (!value) {
        return QStringLiteral("Not in the first 200");
    }
    // place() has removed ranks below 1, so the index *value - 1 stays within 0 to 2.
    static const char* const medals[] = {"gold", "silver", "bronze"};
    if (*value <= 3) {
        return QStringLiteral("Rank %1, %2").arg(*value).arg(QLatin1String(medals[*value - 1]));
    }
    return QStringLiteral("Rank %1").arg(*value);
}

QString RankTexts::deltaSpoken(qint64 change) {
    if (change == 0) {
        return QString();
    }
    // The word carries the direction, so the number is written without its sign: -12 gives "down
    // 12".
    return (change > 0 ? QStringLiteral("up %1") : QStringLiteral("down %1")).arg(std::llabs(change));
}

qint64 RankTexts::latestChange(const QList<RankPoint>& history) {
    if (history.size() < 2) {
        return 0;
    }
    // Earlier minus later, because a smaller rank is better: 12 followed by 9 gives 3, a climb.
    return plotted(history[history.size() - 2].rank) - plotted(history.last().rank);
}

QList<RankPoint> RankTexts::week(const QList<RankPoint>& history) {
    const auto days = weekDays(history);
    QList<RankPoint> points;
    if (!days) {
        return points;
    }
    // Days are compared as text, both ends included, which needs a day format whose text order is
    // its calendar order.
    for (const RankPoint& point : history) {
        if (point.date >= days->first && point.date <= days->second) {
            points.append(point);
        }
    }
    return points;
}

std::optional<std::pair<QString, QString>> RankTexts::weekDays(const QList<RankPoint>& history) {
    if (history.isEmpty()) {
        return std::nullopt;
    }
    const QString last = history.last().date;
    const std::optional<qint64> number = dayNumber(QStringView(last));
    // If the newest day does not parse, the range shrinks to that day's own text, so the week
    // keeps the points that share it.
    if (!number) {
        return std::make_pair(last, last);
    }
    // Seven days back plus the newest day itself makes eight: a newest day of the 20th starts the
    // range on the 13th.
    return std::make_pair(dayString(*number - 7), last);
}

// Compares the ends of the week; the points between them do not count.
qint64 RankTexts::weekChange(const QList<RankPoint>& history) {
    const QList<RankPoint> points = week(history);
    if (points.size() < 2) {
        return 0;
    }
    return plotted(points.first().rank) - plotted(points.last().rank);
}

QString RankTexts::pointText(const RankPoint& point) {
    const std::optional<qint64> value = place(point.rank);
    const QString rank = value ? QStringLiteral("#%1").arg(*value) : QStringLiteral("200+");
    return rank + QStringLiteral(" on ") + shortDayText(point.date);
}

QString RankTexts::weekSummary(const QList<RankPoint>& week) {
    if (week.isEmpty()) {
        return QString();
    }
    return QStringLiteral("Last 7 days: %1 \u2192 %2").arg(pointText(week.first()), pointText(week.last()));
}

bool RankTexts::trendDrawable(const QList<RankPoint>& week) {
    return week.size() >= 2 && std::any_of(week.begin(), week.end(), [](const RankPoint& point) {
               return place(point.rank).has_value();
           });
}

QString RankTexts::trendHelp(const QList<RankPoint>& history) {
    const QList<RankPoint> points = week(history);
    // This test comes first because trendDrawable() is also false for fewer than two points; after
    // it, false can just mean that no point has a rank.
    if (points.size() < 2) {
        return QStringLiteral("Not enough rank checks for a trend yet");
    }
    if (!trendDrawable(points)) {
        return QStringLiteral("Not in the first 200 this week");
    }
    return weekSummary(points);
}

Hue RankTexts::sparklineHue(const QList<RankPoint>& points) {
    if (points.size() < 2) {
        return Hue::neutral;
    }
    const qint64 first = plotted(points.first().rank);
    const qint64 last = plotted(points.last().rank);
    if (last < first) {
        return Hue::success;
    }
    return last > first ? Hue::warning : Hue::neutral;
}

// Negating puts rank 1 at the top of an upward axis, so the pair is lower edge, then upper edge.
// Ranks 10 and 12 need a span of 5, gain 1.5 on each side (8.5 to 13.5) and a pad of 0.6, giving
// -14.1 and -7.9. An empty list still gets a domain of height 1.
std::pair<double, double> RankTexts::rankDomain(const QList<RankPoint>& points) {
    if (points.isEmpty()) {
        return {-1, 0};
    }
    double lo = double(plotted(points.first().rank));
    double hi = lo;
    for (const RankPoint& point : points) {
        lo = std::min(lo, double(plotted(point.rank)));
        hi = std::max(hi, double(plotted(point.rank)));
    }
    // The least span grows with the best rank: 4 places up to rank 8, but 50 at rank 100, so small
    // moves far down look small.
    const double minimumSpan = std::max(lo * 0.5, 4.0);
    const double extra = std::max(minimumSpan - (hi - lo), 0.0) / 2;
    const double top = lo - extra;
    const double bottom = hi + extra;
    const double pad = 0.12 * (bottom - top);
    return {-(bottom + pad), -(top - pad)};
}

} // namespace vantora
