/*
 * Words a competitor's chart position and rating growth as tiles with a value, a note, a tone and
 * a symbol. Chart tiles compare two optional ranks, where a smaller number is better; the ratings
 * tile compares two snapshots, for which the last function picks the earlier one. Missing data
 * leads to a neutral tile or a shorter note.
 */
#include "ui/competitors/CompetitorMomentum.h"

#include <cmath>

#include <QStringList>

#include "platform/CNumber.h"
#include "platform/DayString.h"
#include "platform/NumberFormats.h"

namespace vantora::CompetitorMomentum {

QString chartRankText(std::optional<qint64> position) {
    return position ? QStringLiteral("#%1").arg(*position) : QStringLiteral("Not in top 100");
}

// hasPrevious separates a competitor that was absent from the earlier chart from there being no
// earlier chart; without one, a rank isn't called new. Going from 12 to 8 reads "up 4 since last
// week", and an equal rank adds nothing.
std::optional<QString> chartNote(std::optional<qint64> now, std::optional<qint64> previous,
                                 bool hasPrevious, std::optional<qint64> own, bool sameChart) {
    QStringList parts;
    if (!now && previous) {
        parts.append(QStringLiteral("dropped out"));
    } else if (now && !previous && hasPrevious) {
        parts.append(QStringLiteral("new in the chart"));
    } else if (now && previous && *now != *previous) {
        parts.append(*previous > *now ? QStringLiteral("up %1 since last week").arg(*previous - *now)
                                      : QStringLiteral("down %1 since last week").arg(*now - *previous));
    }
    // The user's own rank is added just when sameChart is set, as ranks from different charts
    // don't compare.
    if (sameChart) {
        parts.append(QStringLiteral("you: ") + (own ? QStringLiteral("#%1").arg(*own)
                                                    : QStringLiteral("not in top 100")));
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral(" · "));
}

ChartTile chartTile(const QString& label, std::optional<qint64> now,
                    std::optional<qint64> previous, bool hasPrevious,
                    std::optional<qint64> own, bool sameChart) {
    ChartTile tile{label, chartRankText(now), chartNote(now, previous, hasPrevious, own, sameChart),
                   Hue::neutral, QString()};
    const QString up = QStringLiteral("arrow.up.right");
    const QString down = QStringLiteral("arrow.down.right");
    // These branches mirror the cases of chartNote and must change with them, or colour and
    // wording would disagree. An unchanged or lone rank keeps the neutral tone.
    if (!now && previous) {
        tile.tone = Hue::warning;
        tile.symbol = down;
    } else if (now && !previous && hasPrevious) {
        tile.tone = Hue::success;
        tile.symbol = up;
    } else if (now && previous && *now < *previous) {
        tile.tone = Hue::success;
        tile.symbol = up;
    } else if (now && previous && *now > *previous) {
        tile.tone = Hue::warning;
        tile.symbol = down;
    }
    return tile;
}

ChartTile ratingsTile(const std::optional<CompetitorSnapshot>& latest,
                      const std::optional<CompetitorSnapshot>& comparison,
                      const std::optional<QString>& firstDay, const QString& today) {
    ChartTile tile{QStringLiteral("New ratings"), QStringLiteral("–"), std::nullopt, Hue::neutral,
                   QString()};
    // Growth needs both counts and a strictly earlier comparison; otherwise the dash stays and the
    // note tells since when tracking runs.
    if (latest && latest->ratingCount && comparison && comparison->ratingCount &&
        comparison->date < latest->date) {
        const qint64 todayNumber = dayNumber(QStringView(today)).value_or(0);
        const qint64 to = dayNumber(QStringView(latest->date)).value_or(todayNumber);
        const qint64 from = dayNumber(QStringView(comparison->date)).value_or(todayNumber);
        // At least one day, which keeps the division below valid even when unreadable dates both
        // fall back to today and differ by 0.
        const qint64 days = std::max<qint64>(1, to - from);
        const qint64 gain = *latest->ratingCount - *comparison->ratingCount;
        // A gain of zero also takes the plus sign. For example, 1070 ratings against 1000 a week
        // before is a gain of 70 over 7 days, or 10 a day.
        tile.value = gain < 0 ? formatCount(gain) : QStringLiteral("+") + formatCount(gain);
        tile.note = QStringLiteral("in %1 day%2 · about %3 a day")
                        .arg(days)
                        .arg(days >= 2 ? QStringLiteral("s") : QString())
                        .arg(CNumber::fixed(double(gain) / double(days), 1));
        return tile;
    }
    if (firstDay) {
        tile.note = QStringLiteral("tracking since ") +
                    (*firstDay == today ? QStringLiteral("today") : *firstDay);
    }
    return tile;
}

// Prefers the snapshot from a week back. Failing that, the first of the history serves, provided
// there are two or more, so a lone snapshot isn't measured against itself.
std::optional<CompetitorSnapshot> comparison(const QList<CompetitorSnapshot>& history,
                                             const std::optional<CompetitorSnapshot>& weekBack) {
    if (weekBack) {
        return weekBack;
    }
    if (history.size() >= 2) {
        return history.first();
    }
    return std::nullopt;
}

} // namespace vantora::CompetitorMomentum
