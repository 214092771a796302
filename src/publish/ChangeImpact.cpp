/*
 * Measures a listing change by summing search traffic in a window on either side of it and by
 * comparing each followed search's rank checks. ChangeImpact::measure first filters the metrics,
 * then fixes the window bounds, and only then adds up totals, because the after window is cut at
 * the newest date the metrics hold. moveOf works out one search at a time from the storefront's
 * rank points. beforeWindow later rebuilds its display dates from the change day and beforeDays.
 */
#include "publish/ChangeImpact.h"

#include <algorithm>

#include "plan/NameKey.h"
#include "platform/TextForms.h"
#include "platform/DayString.h"

namespace vantora {

namespace {

constexpr qint64 kWindowDays = 14;
// The change day and the two days after it belong to neither window, while the store settles.
constexpr qint64 kSettlingDays = 3;

// The day string `offset` days from the day; a text that is no day string stays as it is, so a
// malformed change day yields empty windows rather than made-up dates.
QString shifted(const QString& day, qint64 offset) {
    const std::optional<qint64> number = dayNumber(day);
    return number ? dayString(*number + offset) : day;
}

// Both ends are included. Days are compared as text, which follows the calendar only while day
// strings are zero-padded with the year first.
bool inWindow(const QString& date, const QString& first, const QString& last) {
    return !TextForms::codePointLess(date, first) && !TextForms::codePointLess(last, date);
}

// Returns one of its arguments by reference, so a result taken from a temporary must be copied or
// used within the same expression.
const QString& earlier(const QString& a, const QString& b) {
    return TextForms::codePointLess(b, a) ? b : a;
}

const QString& later(const QString& a, const QString& b) {
    return TextForms::codePointLess(a, b) ? b : a;
}

SearchMove moveOf(const QString& key, const ListingChange& change,
                  const QList<RankPoint>& storefrontPoints) {
    QList<const RankPoint*> checks;
    for (const RankPoint& point : storefrontPoints) {
        if (point.search == key) {
            checks.append(&point);
        }
    }
    std::stable_sort(checks.begin(), checks.end(), [](const RankPoint* a, const RankPoint* b) {
        return TextForms::codePointLess(a->date, b->date);
    });

    SearchMove move{key, change.before.coverage(key), change.after.coverage(key)};
    // The last check before the change day wins, and a check on the day itself counts as after.
    // With a change on day 100 and checks on days 95, 99 and 104, rankBefore comes from 99 and
    // rankAfter from 104.
    for (const RankPoint* check : checks) {
        if (TextForms::codePointLess(check->date, change.day)) {
            move.trackedBefore = true;
            move.rankBefore = check->rank;
        }
    }
    if (!checks.isEmpty() && !TextForms::codePointLess(checks.last()->date, change.day)) {
        move.trackedAfter = true;
        move.rankAfter = checks.last()->rank;
    }
    return move;
}

} // namespace

ChangeImpact ChangeImpact::measure(const ListingChange& change, const QString& storefront,
                                   const QList<DailyMetric>& metrics,
                                   const QList<RankPoint>& rankPoints,
                                   const QStringList& searches) {
    const QString key = storefront.toLower();
    QList<const DailyMetric*> kept;
    for (const DailyMetric& metric : metrics) {
        if (metric.territory == key && metric.source == DiscoverySource::search) {
            kept.append(&metric);
        }
    }

    // For a change on day 100 the before window is 86 to 99 and the after window starts at 103,
    // ending at 116 at the latest.
    const QString beforeEnd = shifted(change.day, -1);
    const QString beforeStart = shifted(beforeEnd, -(kWindowDays - 1));
    const QString afterStart = shifted(change.day, kSettlingDays);
    // With no metrics kept, latestDate stays at the change day, which puts afterEnd before
    // afterStart and leaves afterDays at 0.
    QString latestDate = change.day;
    QString earliestDate = beforeStart;
    if (!kept.isEmpty()) {
        latestDate = earliestDate = kept.first()->date;
        for (const DailyMetric* metric : kept) {
            latestDate = later(latestDate, metric->date);
            earliestDate = earlier(earliestDate, metric->date);
        }
    }
    // Cut at the newest metric so that days not yet reported are not counted: with data up to day
    // 108, the window 103 to 116 becomes 103 to 108, six days.
    const QString afterEnd = earlier(shifted(afterStart, kWindowDays - 1), latestDate);

    ChangeImpact impact{change};
    bool beforeHasData = false;
    for (const DailyMetric* metric : kept) {
        if (inWindow(metric->date, beforeStart, beforeEnd)) {
            impact.before.add(*metric);
            beforeHasData = true;
        }
        if (inWindow(metric->date, afterStart, afterEnd)) {
            impact.after.add(*metric);
        }
    }
    // Counts a span, not rows, so a gap inside it still counts: data from day 90 on gives 90 to
    // 99, ten days. Without the check, metrics that all begin after the window would give a span
    // whose start lies past its end.
    if (beforeHasData) {
        impact.beforeDays = daysInclusive(later(beforeStart, earliestDate), beforeEnd);
    }
    if (!TextForms::codePointLess(afterEnd, afterStart)) {
        impact.afterDays = daysInclusive(afterStart, afterEnd);
    }

    QList<RankPoint> storefrontPoints;
    for (const RankPoint& point : rankPoints) {
        if (point.storefront == key) {
            storefrontPoints.append(point);
        }
    }
    QStringList keys;
    for (const QString& search : searches) {
        // Rank points are matched by equality with this key, so spellings that share a key would
        // repeat the same move; the first one is kept.
        const QString searchKey = nameKey(search);
        if (!keys.contains(searchKey)) {
            keys.append(searchKey);
        }
    }
    for (const QString& searchKey : keys) {
        impact.searches.append(moveOf(searchKey, change, storefrontPoints));
    }
    std::sort(impact.searches.begin(), impact.searches.end(), searchMoveOrder);
    return impact;
}

std::pair<QString, QString> ChangeImpact::beforeWindow() const {
    const std::optional<qint64> day = dayNumber(change.day);
    if (!day) {
        return {change.day, change.day};
    }
    const qint64 end = *day - 1;
    // For day 100 and beforeDays 10 this gives 90 to 99; the minimum of 1 turns 0 days into 99 to
    // 99.
    return {dayString(end + 1 - std::max<qint64>(beforeDays, 1)), dayString(end)};
}

} // namespace vantora
