/*
 * Answers score lookups for a storefront and key from the popularity, search-top and rank stores
 * it refers to. It keeps no results of its own, so each call works from what the stores hold at
 * that moment. Missing evidence comes back as an absent value, not as zero, and topResultIds gives
 * an empty list instead.
 */
#include "publish/StoreScores.h"

#include <algorithm>
#include <limits>

#include "appstore/SearchTopStore.h"
#include "scoring/Difficulty.h"
#include "scoring/PopularitySignals.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"
#include "tracking/RankTracker.h"

namespace vantora {

StoreScores::StoreScores(const RankTracker& ranks, const PopularityStore& popularity,
                         const SearchTopStore& tops)
    : m_ranks(ranks)
    , m_popularity(popularity)
    , m_tops(tops) {}

std::optional<qint64> StoreScores::popularity(const QString& storefront,
                                              const QString& key) const {
    const std::optional<PopularitySignals> evidence = m_popularity.signalsFor(storefront, key);
    if (!evidence) {
        return std::nullopt;
    }
    // Only missing popularity signals end the lookup early; an absent search top is passed on to
    // the estimate as it is. The storefront is lowercased for the estimate alone, while both
    // stores are asked with it as given.
    return estimatePopularity(*evidence, m_tops.top(storefront, key), storefront.toLower());
}

std::optional<qint64> StoreScores::difficulty(const QString& storefront,
                                              const QString& key) const {
    const std::optional<Difficulty::Score> score = storeDifficulty(m_tops, storefront, key);
    if (!score) {
        return std::nullopt;
    }
    return score->value;
}

std::optional<qint64> StoreScores::chance(const QString& storefront, const QString& key,
                                          const QString& appId, std::optional<qint64> rank,
                                          double quality) const {
    const std::optional<Difficulty::Score> score = storeDifficulty(m_tops, storefront, key);
    const std::optional<qint64> own = m_tops.ownRatingCount(appId, storefront);
    // Both the difficulty and the app's own rating count are required, whereas a missing rank is
    // handed on as no place.
    if (!score || !own) {
        return std::nullopt;
    }
    std::optional<int> place;
    if (rank) {
        // Clamping before the cast keeps a wide value from wrapping: 3000000000 becomes
        // 2147483647, and -5 becomes 0.
        place = int(std::clamp<qint64>(*rank, 0, std::numeric_limits<int>::max()));
    }
    return Difficulty::chance(*score, *own, place, quality);
}

std::optional<qint64> StoreScores::trackedRank(const QString& appId, const QString& storefront,
                                               const QString& key) const {
    const QList<RankPoint> points = m_ranks.history(appId, storefront, key);
    // last() needs a non-empty list, so a key without history ends here.
    if (points.isEmpty()) {
        return std::nullopt;
    }
    return points.last().rank;
}

QStringList StoreScores::topResultIds(const QString& storefront, const QString& key) const {
    QStringList ids;
    // The ids keep the order of the stored entries.
    if (const std::optional<SearchTop> top = m_tops.top(storefront, key)) {
        for (const SearchTop::Entry& entry : top->entries) {
            ids.append(entry.id);
        }
    }
    return ids;
}

} // namespace vantora
