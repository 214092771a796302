/*
 * Turns a measured listing change into the words, figures and groups that the results sheet shows,
 * without touching any widget. Traffic totals become daily averages and then relative changes,
 * while searches are sorted into groups by coverage first and by rank second. The functions are
 * static and keep no state, so they can be called in any order. Values that cannot be worked out
 * stay empty optionals, and the caller decides how to show them.
 */
#include "ui/performance/ChangeResultsTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "plan/ListingState.h"
#include "platform/DayString.h"
#include "platform/NumberFormats.h"
#include "ui/domain/ChipTexts.h"
#include "ui/kit/Hue.h"
#include "ui/kit/ShortDayText.h"

namespace vantora {

namespace {

QString changeOneDecimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return QString::fromLatin1(buffer);
}

// A window of a single day shows one date instead of a range with equal ends.
QString changeWindow(const QString& first, const QString& last) {
    if (first == last) {
        return shortDayText(first);
    }
    return shortDayText(first) + QStringLiteral(" \u2013 ") + shortDayText(last);
}

// The percent form of a relative change.
std::pair<QString, int> changePercent(double r) {
    // Takes a fraction and gives the words with their direction. Anything under half a percent
    // counts as no change, so the rounding below can't produce "0% more". For example, 0.124 gives
    // "12% more" with 1, and -0.25 gives "25% fewer" with -1.
    if (std::fabs(r) < 0.005) {
        return {QStringLiteral("no change"), 0};
    }
    const qint64 n = qint64(std::round(std::fabs(r) * 100));
    return {QStringLiteral("%1% %2").arg(n).arg(r > 0 ? QStringLiteral("more") : QStringLiteral("fewer")),
            r > 0 ? 1 : -1};
}

} // namespace

QString ChangeResultsTexts::sentence(const ListingChange& change, const QLocale& locale) {
    const QString fields = locale.createSeparatedList(changedFields(change.before, change.after));
    const QString version = change.after.version;
    const QString day = shortDayText(change.day);
    if (change.writtenByVantora) {
        // Carries its own leading space, so the sentence closes up neatly when there is no
        // version.
        const QString to = version.isEmpty() ? QString() : QStringLiteral(" to version ") + version;
        // One arg call with all the values fills the places in a single pass, so a percent sign
        // inside a value is not taken for another placeholder.
        return QStringLiteral("Vantora wrote a new %1 for your %2 listing%3 in App Store Connect on %4. "
                              "Results count from that day; the store shows it once Apple releases the "
                              "version.")
            .arg(fields, change.locale, to, day);
    }
    const QString subject = version.isEmpty() ? QStringLiteral("Your update") : QStringLiteral("Version ") + version;
    const QString verb = change.isReleaseDay ? QStringLiteral("went live on") : QStringLiteral("was first seen on");
    return QStringLiteral("%1 %2 %3 with a new %4 for your %5 listing.")
        .arg(subject, verb, day, fields, change.locale);
}

// Averages are per day because the two windows can differ in length: 300 impressions over 10 days
// are 30 a day, 280 over 7 days are 40, and (40 - 30) / 30 reads "33% more". The rows always come
// back in the same order: seen, downloads, rate.
QList<TrafficRow> ChangeResultsTexts::traffic(const ChangeImpact& impact) {
    const bool hasBefore = impact.beforeDays > 0;
    const bool hasAfter = impact.afterDays > 0;
    // At least one day, so the divisions below never divide by zero; a side with no days is still
    // left absent through hasBefore and hasAfter.
    const double beforeDays = double(std::max<qint64>(impact.beforeDays, 1));
    const double afterDays = double(std::max<qint64>(impact.afterDays, 1));
    const auto downloads = [](const PeriodTotals& t) { return double(t.firstDownloads + t.redownloads); };

    QList<TrafficRow> rows;
    TrafficRow seen{QStringLiteral("Seen in search"), {}, {}, {}, 0};
    TrafficRow got{QStringLiteral("Downloads from search"), {}, {}, {}, 0};
    const double seenBefore = double(impact.before.impressions) / beforeDays;
    const double seenAfter = double(impact.after.impressions) / afterDays;
    const double gotBefore = downloads(impact.before) / beforeDays;
    const double gotAfter = downloads(impact.after) / afterDays;
    if (hasBefore) {
        seen.before = formatCount(qint64(std::round(seenBefore)));
        got.before = changeOneDecimal(gotBefore);
    }
    if (hasAfter) {
        seen.after = formatCount(qint64(std::round(seenAfter)));
        got.after = changeOneDecimal(gotAfter);
    }
    if (hasBefore && hasAfter) {
        // Growth from zero has no percentage, so the change stays absent even though both daily
        // figures are shown.
        if (seenBefore > 0) {
            std::tie(seen.change, seen.direction) = changePercent((seenAfter - seenBefore) / seenBefore);
        }
        if (gotBefore > 0) {
            std::tie(got.change, got.direction) = changePercent((gotAfter - gotBefore) / gotBefore);
        }
    }
    TrafficRow rate{QStringLiteral("Download rate"), {}, {}, {}, 0};
    std::optional<double> rateBefore;
    std::optional<double> rateAfter;
    // The rate divides totals by totals, as the number of days would cancel out. It needs at least
    // one impression on its side.
    if (hasBefore && impact.before.impressions >= 1) {
        rateBefore = downloads(impact.before) / double(impact.before.impressions);
        rate.before = formatPercent(*rateBefore);
    }
    if (hasAfter && impact.after.impressions >= 1) {
        rateAfter = downloads(impact.after) / double(impact.after.impressions);
        rate.after = formatPercent(*rateAfter);
    }
    if (rateBefore && rateAfter) {
        // Rates are compared in percentage points, not relative to each other: 2.1% to 2.5% is "up
        // 0.4 points". Below 0.05 the one-decimal text would show 0.0, so it says "no change".
        const double d = (*rateAfter - *rateBefore) * 100;
        if (std::fabs(d) < 0.05) {
            rate.change = QStringLiteral("no change");
        } else {
            rate.change = (d > 0 ? QStringLiteral("up %1 points") : QStringLiteral("down %1 points"))
                              .arg(changeOneDecimal(std::fabs(d)));
            rate.direction = d > 0 ? 1 : -1;
        }
    }
    rows << seen << got << rate;
    return rows;
}

QString ChangeResultsTexts::beforeLabel(const ChangeImpact& impact) {
    if (impact.beforeDays <= 0) {
        return QStringLiteral("No data");
    }
    const auto [first, last] = impact.beforeWindow();
    return changeWindow(first, last);
}

QString ChangeResultsTexts::afterLabel(const ChangeImpact& impact) {
    if (impact.afterDays <= 0) {
        return QStringLiteral("No data yet");
    }
    const std::optional<qint64> day = dayNumber(QStringView(impact.change.day));
    if (!day) {
        return changeWindow(impact.change.day, impact.change.day);
    }
    // The change day and the two after it are skipped. With a change on the 10th and 7 days of
    // data the window runs from the 13th to the 19th; the -1 is there because both ends are
    // included.
    const qint64 first = *day + afterGap;
    return changeWindow(dayString(first), dayString(first + std::max<qint64>(impact.afterDays, 1) - 1));
}

std::optional<qint64> ChangeResultsTexts::rankMove(const SearchMove& move) {
    if (!move.trackedBefore || !move.trackedAfter) {
        return std::nullopt;
    }
    // Absent ranks and those outside 1 to 200 all become 201, so entering or leaving the ranking
    // still gives a number. Lower is better, hence before minus after: 12 to 5 is 7 places gained,
    // and none to 40 is 161.
    const auto plotted = [](std::optional<qint64> rank) { return rank && *rank >= 1 && *rank < 201 ? *rank : 201; };
    const qint64 d = plotted(move.rankBefore) - plotted(move.rankAfter);
    return d == 0 ? std::nullopt : std::optional<qint64>(d);
}

// Each search lands in one group at most, as the first matching branch takes it. Coverage comes
// before rank, so a search that became fully covered is never listed under "Rank moved", however
// far it moved. Searches that were not full before and are not full after are dropped, as are
// fully covered ones that moved fewer than three places.
QList<SearchGroup> ChangeResultsTexts::groups(const ChangeImpact& impact) {
    SearchGroup covered{QStringLiteral("Now covered"), int(Hue::success), {}};
    SearchGroup partly{QStringLiteral("Now partly covered"), int(Hue::warning), {}};
    SearchGroup lost{QStringLiteral("No longer covered"), int(Hue::danger), {}};
    SearchGroup moved{QStringLiteral("Rank moved"), -1, {}};
    for (const SearchMove& move : impact.searches) {
        const bool fullBefore = isFull(move.before);
        const bool fullAfter = isFull(move.after);
        if (!fullBefore && fullAfter) {
            covered.searches.append(move);
        } else if (fullBefore && move.after == Coverage::partly) {
            partly.searches.append(move);
        } else if (fullBefore && move.after == Coverage::none) {
            lost.searches.append(move);
        } else if (fullBefore && fullAfter) {
            const std::optional<qint64> d = rankMove(move);
            if (d && std::llabs(*d) >= 3) {
                moved.searches.append(move);
            }
        }
    }
    return {covered, partly, lost, moved};
}

// One search with a rank check from before the change is enough for the general wording.
QString ChangeResultsTexts::explanation(const ChangeImpact& impact) {
    for (const SearchMove& move : impact.searches) {
        if (move.trackedBefore) {
            return QStringLiteral("What covers each search before and after the update, and its rank "
                                  "before and now.");
        }
    }
    return QStringLiteral("Rank tracking started after this update, so there are no ranks from before "
                          "it. From the next update on, every search gets both.");
}

QString ChangeResultsTexts::afterCoverageSpoken(Coverage after) {
    QString spoken = ChipTexts::coverageChangeThenAccessibleName(after);
    const QString plan = QStringLiteral("with the plan, ");
    // The shared phrase may open with words about a plan, which would be wrong for a change
    // already made. They are cut only when present; otherwise the phrase is kept whole.
    if (spoken.startsWith(plan)) {
        spoken = spoken.mid(plan.size());
    }
    return QStringLiteral("after the update, ") + spoken;
}

QString ChangeResultsTexts::footnote() {
    // The number comes from the same constant that shifts the window in afterLabel, so the note
    // and the dates agree.
    return QStringLiteral("Daily averages from App Store Connect, for people who found the app in "
                          "search. The first %1 days after the update are left out while Apple "
                          "re-indexes the listing.")
        .arg(afterGap);
}

} // namespace vantora
