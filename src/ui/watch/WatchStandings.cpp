/*
 * Sets a watched app's places against the ranks of the user's own apps, for the searches those
 * apps follow in the watched app's storefront. comparisonApps builds the entries through
 * watchStandingsEntry and orders them, compared picks one of them, and sentence and spokenRow put
 * it and its standings into words. No state is kept between calls: each result is worked out from
 * the arguments.
 */
#include "ui/watch/WatchStandings.h"

#include <algorithm>

#include "analysis/AnalysisSession.h"
#include "model/AnalysisRun.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "tracking/RankTracker.h"

namespace vantora {

namespace {

// Gives nothing when the app is the watched one itself or has no run in the watched storefront. An
// entry can still come back without standings; checked then tells whether stored results were
// found for at least one search.
std::optional<WatchStandings::Comparison> watchStandingsEntry(const WatchedApp& watched,
                                                              const std::shared_ptr<TrackedApp>& app,
                                                              const RankTracker& ranks,
                                                              const AnalysisSession& session) {
    if (app->appId() == watched.appId) {
        return std::nullopt;
    }
    const QString storefront = watched.storefront.toLower();
    std::shared_ptr<AnalysisRun> newest;
    // Storefronts match in any letter case. Of runs with equal times the first one stays, as only
    // a strictly later one replaces it.
    for (const std::shared_ptr<AnalysisRun>& run : app->runs()) {
        if (run->storefront().toLower() == storefront &&
            (!newest || run->createdAt() > newest->createdAt())) {
            newest = run;
        }
    }
    if (!newest) {
        return std::nullopt;
    }
    WatchStandings::Comparison entry;
    entry.app = app;
    entry.run = newest;
    const QStringList followed = session.followedSearches(*app, *newest);
    entry.followed = followed.size();
    const RankTracker::TopsByKey tops = ranks.tops().value(app->appId());
    for (const QString& search : followed) {
        // The key joins storefront and search in lower case: "Photo Editor" in "US" is looked up
        // as "us|photo editor". A search without stored results is skipped and does not count as
        // checked.
        const auto found = tops.constFind(storefront + QLatin1Char('|') + search.toLower());
        if (found == tops.cend()) {
            continue;
        }
        entry.checked = true;
        const qsizetype place = found->indexOf(watched.appId);
        if (place < 0) {
            continue;
        }
        WatchStandings::Standing standing;
        standing.search = search;
        standing.theirs = place + 1;
        const QList<RankPoint> history = ranks.history(app->appId(), storefront, search);
        // Without a known last rank yours stays empty, and ahead() then takes it as 999, behind
        // every place in the first 50.
        if (!history.isEmpty()) {
            standing.yours = history.last().rank;
        }
        standing.yourChange = WatchStandings::rankChange(history);
        entry.standings << standing;
    }
    std::stable_sort(entry.standings.begin(), entry.standings.end(),
                     [](const WatchStandings::Standing& a, const WatchStandings::Standing& b) {
                         return a.theirs != b.theirs ? a.theirs < b.theirs : a.search < b.search;
                     });
    return entry;
}

} // namespace

QList<WatchStandings::Comparison> WatchStandings::comparisonApps(
    const WatchedApp& watched, const QList<std::shared_ptr<TrackedApp>>& apps,
    const RankTracker& ranks, const AnalysisSession& session) {
    QList<Comparison> entries;
    for (const std::shared_ptr<TrackedApp>& app : apps) {
        if (auto entry = watchStandingsEntry(watched, app, ranks, session)) {
            entries << *entry;
        }
    }
    // Being the watched app's own app outweighs the count: with 1 standing it still comes before
    // another app with 9. Equal counts keep the order given, as the sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [&watched](const Comparison& a, const Comparison& b) {
        if (watched.ownAppId) {
            const bool aOwn = a.app->appId() == *watched.ownAppId;
            const bool bOwn = b.app->appId() == *watched.ownAppId;
            if (aOwn != bOwn) {
                return aOwn;
            }
        }
        return a.standings.size() > b.standings.size();
    });
    return entries;
}

std::optional<WatchStandings::Comparison> WatchStandings::compared(const QList<Comparison>& entries,
                                                                   const std::optional<QString>& compareWith) {
    for (const Comparison& entry : entries) {
        if (compareWith && entry.app->appId() == *compareWith) {
            return entry;
        }
    }
    // A choice that matches no entry falls through to the first one.
    if (entries.isEmpty()) {
        return std::nullopt;
    }
    return entries.first();
}

// A missing rank and one beyond 200 both count as 201, so moves out there are 0. From 12 to 5
// gives 7, from none to 180 gives 21, and from 5 to none gives -196.
qint64 WatchStandings::rankChange(const QList<RankPoint>& history) {
    if (history.size() < 2) {
        return 0;
    }
    const auto place = [](const std::optional<qint64>& rank) {
        return !rank || *rank > 200 ? qint64(201) : *rank;
    };
    return place(history[history.size() - 2].rank) - place(history.last().rank);
}

QString WatchStandings::ownName(const TrackedApp& app) {
    return brandPart(app.displayName(app.storefront()));
}

// The order of the cases matters: a missing entry is ruled out before its app is read, and an
// unchecked one before empty standings, since it has none either and would be told as not ranking.
QString WatchStandings::sentence(const std::optional<Comparison>& entry, const QString& storefront) {
    const QString place = storefrontForCode(storefront).storefrontNameInSentence();
    if (!entry) {
        return QStringLiteral("None of your apps has a Plan for ") + place +
               QStringLiteral(". Find keywords there for one of them, and Vantora shows where this "
                              "app ranks for those searches.");
    }
    const QString name = ownName(*entry->app);
    if (!entry->checked) {
        return name + QStringLiteral("'s searches have not been checked in ") + place +
               QStringLiteral(" yet. Vantora checks them once a day.");
    }
    if (entry->standings.isEmpty()) {
        return QStringLiteral("It is not in the top 50 for any of the ") + QString::number(entry->followed) +
               QStringLiteral(" searches ") + name + QStringLiteral(" tracks in ") + place +
               QLatin1Char('.');
    }
    const auto ahead = std::count_if(entry->standings.begin(), entry->standings.end(),
                                     [](const Standing& standing) { return standing.ahead(); });
    return QStringLiteral("It ranks in the top 50 for ") + QString::number(entry->standings.size()) +
           QStringLiteral(" of the searches ") + name + QStringLiteral(" tracks. You rank above it on ") +
           QString::number(ahead) + QStringLiteral(" of them.");
}

QString WatchStandings::spokenRow(const Standing& standing, const QString& theirName,
                                  const QString& ownName) {
    const QString yours = standing.yours ? QStringLiteral("#%1").arg(*standing.yours)
                                         : QStringLiteral("not in the top 200");
    // The first call fills %1 and %2 together; the number then takes the lowest marker left, %3,
    // which leaves %4 and %5 for the last call.
    return QStringLiteral("%1, %2 #%3, %4 %5")
        .arg(standing.search, theirName)
        .arg(standing.theirs)
        .arg(ownName, yours);
}

} // namespace vantora
