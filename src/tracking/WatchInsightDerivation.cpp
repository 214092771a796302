/*
 * Turns a snapshot history, oldest first, into insights. derive() notes the start, then hands each
 * neighbouring pair of snapshots to the rules, which append what they find to one shared list. The
 * rating rule also needs the rates of earlier pairs, so the pairs must be walked in order with the
 * same list of rates. Sorting comes last, because a version is dated by its release and may belong
 * to an earlier day than its snapshot.
 */
#include "tracking/WatchInsight.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "platform/TextForms.h"
#include "platform/NumberFormats.h"

namespace vantora {

namespace {

// A spike is judged against the median of up to 14 preceding rates, and not before 3 exist. It
// must reach both the absolute floor per day and the multiple of the median, so a quiet app going
// from 1 to 5 a day is no spike.
constexpr qsizetype kRateWindow = 14;
constexpr qsizetype kRatesForSpike = 3;
constexpr double kSpikeRatePerDay = 20.0;
constexpr double kSpikeOverMedian = 3.0;

// A null older snapshot stands for the start of the history, where a known version is told as it
// is. An older snapshot without a version also differs from a newer one that has it. Blank release
// notes leave the detail out.
void addNewVersion(QList<WatchInsight>& out, const WatchSnapshot* older,
                   const WatchSnapshot& newer) {
    if (!newer.version || (older && older->version == newer.version)) {
        return;
    }
    const std::optional<QString> notes =
        newer.releaseNotes
            ? std::optional<QString>(TextForms::trimWhitespaceAndNewlines(*newer.releaseNotes))
            : std::nullopt;
    out.append(WatchInsight{
        WatchInsight::releaseDay(newer.versionDate).value_or(newer.date),
        WatchInsight::Kind::NewVersion,
        QStringLiteral("Version ") + *newer.version,
        notes && !notes->isEmpty() ? notes : std::nullopt,
    });
}

void addScreenshots(QList<WatchInsight>& out, const WatchSnapshot& older,
                    const WatchSnapshot& newer) {
    // An empty list on either side gives nothing to compare, so no insight arises when screenshots
    // first appear or are missing from one snapshot.
    if (older.screenshots.isEmpty() || newer.screenshots.isEmpty() ||
        older.screenshots == newer.screenshots) {
        return;
    }
    const QSet<QString> before(older.screenshots.cbegin(), older.screenshots.cend());
    // Looks for each current entry among the earlier ones: from a, b to b, c the count is 1, with
    // "2 screenshots now, 2 before." as the detail.
    const auto fresh = std::count_if(newer.screenshots.cbegin(), newer.screenshots.cend(),
                                     [&](const QString& shot) { return !before.contains(shot); });
    const QString title = fresh == 0   ? QStringLiteral("Screenshots reordered")
                          : fresh == 1 ? QStringLiteral("1 new screenshot")
                                       : QStringLiteral("%1 new screenshots").arg(fresh);
    out.append(WatchInsight{newer.date, WatchInsight::Kind::Screenshots, title,
                            QStringLiteral("%1 screenshots now, %2 before.")
                                .arg(newer.screenshots.size())
                                .arg(older.screenshots.size())});
}

// Rule of the rating rate: records the pair's rate and reports a burst far above the usual.
void addRatingSpike(QList<WatchInsight>& out, QList<double>& rates, const WatchSnapshot& older,
                    const WatchSnapshot& newer) {
    // A pair lacking either count leaves no rate behind, so the window holds measured rates only.
    if (!older.ratingCount || !newer.ratingCount) {
        return;
    }
    const qint64 gained = *newer.ratingCount - *older.ratingCount;
    // daysBetween() gives at least 1, so the division holds even for two snapshots of one day.
    const double rate = double(gained) / double(WatchSnapshot::daysBetween(older.date, newer.date));
    // mid() makes a copy, so sorting it leaves the rates themselves in the order of time that the
    // next window relies on.
    QList<double> window = rates.mid(std::max<qsizetype>(0, rates.size() - kRateWindow));
    std::sort(window.begin(), window.end());
    if (window.size() >= kRatesForSpike) {
        // With an even number of rates this takes the upper of the two middle ones. For earlier
        // rates 4, 6 and 5 the median is 5; a gain of 60 over 2 days is 30 a day, which passes
        // both 20 and 15 and is reported.
        const double median = window[window.size() / 2];
        if (rate >= kSpikeRatePerDay && rate >= kSpikeOverMedian * median) {
            out.append(
                WatchInsight{newer.date, WatchInsight::Kind::RatingSpike,
                             QStringLiteral("+") + formatCount(gained) + QStringLiteral(" ratings"),
                             QStringLiteral("About %1 a day, against %2 usually.")
                                 .arg(qint64(std::round(rate)))
                                 .arg(qint64(std::round(median)))});
        }
    }
    // Added only after the test, so a rate is never measured against itself; a spike still counts
    // towards the usual rate of later pairs.
    rates.append(rate);
}

void addPairInsights(QList<WatchInsight>& out, QList<double>& rates, const WatchSnapshot& older,
                     const WatchSnapshot& newer) {
    addNewVersion(out, &older, newer);
    // A name that differs from one taken over from competitor data is not told as a renaming. The
    // flag of the older snapshot decides; the other rules do not look at it.
    const bool imported = older.fromCompetitors.value_or(false);
    if (newer.name != older.name && !imported) {
        out.append(WatchInsight{newer.date, WatchInsight::Kind::Renamed,
                                QStringLiteral("Renamed to “") + newer.name + QStringLiteral("”"),
                                QStringLiteral("It was “") + older.name + QStringLiteral("”.")});
    }
    if (older.description && newer.description && older.description != newer.description) {
        out.append(WatchInsight{
            newer.date, WatchInsight::Kind::Description, QStringLiteral("Description edited"),
            WatchInsight::textChangeSummary(*older.description, *newer.description)});
    }
    addScreenshots(out, older, newer);
    if (older.price && newer.price && older.price != newer.price) {
        out.append(WatchInsight{newer.date, WatchInsight::Kind::Price,
                                QStringLiteral("Price changed to ") + *newer.price,
                                QStringLiteral("It was ") + *older.price + u'.'});
    }
    // Grossing goes before free, and the stable sort keeps that order when both moves have the
    // same day and kind.
    if (auto move = WatchInsight::chartMove(QStringLiteral("Top Grossing"), newer.genre,
                                            newer.grossingRank, older.grossingRank, newer.date)) {
        out.append(*move);
    }
    if (auto move = WatchInsight::chartMove(QStringLiteral("Top Free"), newer.genre, newer.freeRank,
                                            older.freeRank, newer.date)) {
        out.append(*move);
    }
    addRatingSpike(out, rates, older, newer);
}

} // namespace

QList<WatchInsight> WatchInsight::derive(const QList<WatchSnapshot>& history) {
    QList<WatchInsight> out;
    if (history.isEmpty()) {
        return out;
    }
    // A few insights a day at most: growing the list as they come cost a copy of every one.
    out.reserve(2 * history.size());
    const WatchSnapshot& first = history.first();
    out.append(WatchInsight{first.date, Kind::Started,
                            first.fromCompetitors.value_or(false)
                                ? QStringLiteral("Vantora started checking it as a competitor")
                                : QStringLiteral("Vantora started watching"),
                            std::nullopt});
    addNewVersion(out, nullptr, first);
    QList<double> rates;
    // Starts at the second snapshot, so a history of one yields just the start and, if known, its
    // version.
    for (qsizetype i = 1; i < history.size(); ++i) {
        addPairInsights(out, rates, history[i - 1], history[i]);
    }
    displayOrder(out);
    return out;
}

} // namespace vantora
