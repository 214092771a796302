/*
 * Explains why an app counts as a competitor and compares its search positions with the user's.
 * standings gathers one record per search where the competitor was found, preferring the daily
 * check's lists over the results stored with the analysis. The sentence and cell functions then
 * turn those records into text. Callers pass fromDailyCheck's answer on to summary and info as
 * their daily flag, which selects between the two wordings.
 */
#include "ui/competitors/CompetitorStanding.h"

#include <algorithm>

#include "plan/KeywordExplanation.h"
#include "plan/NameKey.h"
#include "tracking/RankTracker.h"

namespace vantora::CompetitorStanding {

QString whySentence(const CompetitorEntry& entry, const QStringList& seeds) {
    // The ending depends on the seed count, not on the hits: 1 of 1 gives "1 of your 1 main
    // search", 1 of 3 gives "1 of your 3 main searches".
    const QString searches =
        QStringLiteral("%1 of your %2 main search%3")
            .arg(entry.hits)
            .arg(seeds.size())
            .arg(seeds.size() == 1 ? QString() : QStringLiteral("es"));
    // Tests whether a verdict exists, not its value, so a probability of 0.0 still reads as
    // judged.
    if (entry.sameKind) {
        // Passing both texts to one arg call fills them in a single pass, so a percent sign in the
        // first cannot be taken for a place marker.
        return QStringLiteral("Vantora judged it %1 likely to be the same kind of app as yours, and "
                              "Apple shows it for %2.")
            .arg(percentText(*entry.sameKind), searches);
    }
    return QStringLiteral("Apple shows it for %1. Vantora did not judge it, so it may serve a "
                          "different need.")
        .arg(searches);
}

// Picks one source per search: the daily check's list when there is one, else the results stored
// in the row. A search where the chosen source does not hold the competitor yields no record, so
// the result can be shorter than rows.
QList<SearchStanding> standings(const QString& competitorId, const QString& appId,
                                const QString& storefront, const QList<KeywordRow>& rows,
                                const RankTracker& ranks) {
    const QString country = storefront.toLower();
    QList<SearchStanding> result;
    for (const KeywordRow& row : rows) {
        SearchStanding standing;
        standing.search = nameKey(row.text);
        // Once the check has a list for this search, the stored results are not consulted, even if
        // the competitor is missing from the list. Mixing them would set an old position beside a
        // newer one.
        if (ranks.hasTops(appId, country, standing.search)) {
            const auto app = ranks.tops().constFind(appId);
            if (app == ranks.tops().constEnd()) {
                continue;
            }
            // The lists of an app are keyed by country and search, both in lower case and joined
            // by "|", such as "us|photo editor".
            const auto list = app->constFind(country + u'|' + standing.search.toLower());
            if (list == app->constEnd()) {
                continue;
            }
            const qsizetype at = list->indexOf(competitorId);
            if (at < 0) {
                continue;
            }
            // List indexes start at 0 and positions at 1, so index 4 becomes #5.
            standing.theirs = at + 1;
            standing.fromCheck = true;
        } else {
            qsizetype at = -1;
            const QList<SerpEntry>& serp = row.serp.entries();
            for (qsizetype index = 0; index < serp.size(); ++index) {
                if (serp.at(index).appId == competitorId) {
                    at = index;
                    break;
                }
            }
            if (at < 0) {
                continue;
            }
            standing.theirs = at + 1;
        }
        // The user's own position comes from the tracked history whichever source gave the
        // competitor's. yoursChecked separates the two empty cases: without any point yoursText
        // shows a dash, with a point but no rank it shows "200+".
        const QList<RankPoint> points = ranks.history(appId, country, standing.search);
        if (!points.isEmpty()) {
            standing.yours = points.last().rank;
            standing.yoursChecked = true;
        }
        result.append(standing);
    }
    // Two searches at the same position are ordered by their text, so the list does not depend on
    // the order of rows there.
    std::stable_sort(result.begin(), result.end(), [](const SearchStanding& a, const SearchStanding& b) {
        if (a.theirs != b.theirs) {
            return a.theirs < b.theirs;
        }
        return a.search < b.search;
    });
    return result;
}

// One search with a daily list is enough, and no rows at all give false. The country and the
// search are formed as in standings, so both ask the tracker the same question.
bool fromDailyCheck(const QString& appId, const QString& storefront,
                    const QList<KeywordRow>& rows, const RankTracker& ranks) {
    return std::any_of(rows.begin(), rows.end(), [&](const KeywordRow& row) {
        return ranks.hasTops(appId, storefront.toLower(), nameKey(row.text));
    });
}

QString summary(const QList<SearchStanding>& standings, qsizetype rowCount, bool daily) {
    if (standings.isEmpty()) {
        return QStringLiteral("It does not rank near the top for any of the %1 searches Vantora "
                              "judged for you.")
            .arg(rowCount);
    }
    // youLead reads an empty own position as 999, so a search where the user's app has no rank
    // does not count as a lead over a competitor at 8 or 50.
    const auto ahead = std::count_if(standings.begin(), standings.end(),
                                     [](const SearchStanding& standing) { return standing.youLead(); });
    // rowCount is the number of all searches, standings only those where the competitor was found:
    // 3 records from 12 rows read "for 3 of your 12 searches".
    return QStringLiteral("It ranks in the top %1 for %2 of your %3 searches. You rank above it on "
                          "%4 of them.")
        .arg(daily ? 50 : 8)
        .arg(standings.size())
        .arg(rowCount)
        .arg(ahead);
}

// The depths named here, 50 and 8, have to agree with the ones summary puts in its sentence.
QString info(bool daily) {
    return daily ? QStringLiteral("Positions from Vantora's latest daily check of Apple's results, "
                                  "down to 50 for competitors and 200 for you.")
                 : QStringLiteral("From the analysis: Apple's first 8 results for each search. "
                                  "Vantora's daily rank check adds positions down to 50.");
}

QString yoursText(const SearchStanding& standing) {
    if (!standing.yoursChecked) {
        return QStringLiteral("–");
    }
    return standing.yours ? QStringLiteral("#%1").arg(*standing.yours) : QStringLiteral("200+");
}

QString spokenRow(const SearchStanding& standing) {
    // A dash says little when read aloud, so an unchecked position is put in words; checked ones
    // keep the visible text.
    const QString yours = standing.yoursChecked ? yoursText(standing) : QStringLiteral("not checked");
    return QStringLiteral("%1, them #%2, you %3").arg(standing.search).arg(standing.theirs).arg(yours);
}

} // namespace vantora::CompetitorStanding
