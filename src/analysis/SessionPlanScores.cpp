/*
 * Answers each score by looking up a storefront and search key in the session's stores at the
 * moment of the call; nothing is kept here, so two calls can differ when the stores change between
 * them. A missing piece of evidence gives an empty answer rather than a zero.
 */
#include "analysis/SessionPlanScores.h"

#include <algorithm>
#include <limits>

#include "analysis/AnalysisSession.h"
#include "appstore/SearchTopStore.h"
#include "scoring/PopularitySignals.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"
#include "tracking/RankTracker.h"

namespace vantora {

SessionPlanScores::SessionPlanScores(const AnalysisSession& session)
    : m_session(session) {}

std::optional<qint64> SessionPlanScores::popularity(const QString& storefront,
                                                    const QString& key) const {
    const auto evidence = m_session.popularity().signalsFor(storefront, key);
    if (!evidence) {
        return std::nullopt;
    }
    // Top results are passed on as found, even when there are none; only missing evidence ends the
    // estimate early.
    return estimatePopularity(*evidence, m_session.searchTops().top(storefront, key),
                              storefront.toLower());
}

std::optional<qint64> SessionPlanScores::difficulty(const QString& storefront,
                                                    const QString& key) const {
    const auto score = storeDifficulty(m_session.searchTops(), storefront, key);
    if (!score) {
        return std::nullopt;
    }
    return score->value;
}

std::optional<qint64> SessionPlanScores::chance(const QString& storefront, const QString& key,
                                                const QString& appId, std::optional<qint64> rank,
                                                double quality) const {
    const auto score = storeDifficulty(m_session.searchTops(), storefront, key);
    const auto ownRatings = m_session.searchTops().ownRatingCount(appId, storefront);
    // All three are needed: a difficulty score without the app's own rating count or the search's
    // top results gives no chance.
    if (!score || !ownRatings || !m_session.searchTops().top(storefront, key)) {
        return std::nullopt;
    }
    std::optional<int> place;
    if (rank) {
        // Clamped before narrowing, so that a rank beyond int becomes the largest int instead of
        // another number: 3000000000 gives 2147483647, and -1 gives 0. Without a rank, place stays
        // empty.
        place = int(std::clamp<qint64>(*rank, 0, std::numeric_limits<int>::max()));
    }
    return Difficulty::chance(*score, *ownRatings, place, quality);
}

std::optional<qint64> SessionPlanScores::trackedRank(const QString& appId,
                                                     const QString& storefront,
                                                     const QString& key) const {
    const QList<RankPoint> history = m_session.ranks().history(appId, storefront, key);
    if (history.isEmpty()) {
        return std::nullopt;
    }
    // The last point may itself hold no rank, so an empty answer means either no history or a last
    // check without a rank; earlier ranks are not fallen back on.
    return history.last().rank;
}

QStringList SessionPlanScores::topResultIds(const QString& storefront, const QString& key) const {
    QStringList ids;
    if (const auto top = m_session.searchTops().top(storefront, key)) {
        for (const SearchTop::Entry& entry : top->entries) {
            ids.append(entry.id);
        }
    }
    return ids;
}

} // namespace vantora
