#include "publish/StoreScores.h"

#include <limits>

#include "appstore/SearchTopStore.h"
#include "scoring/Difficulty.h"
#include "scoring/PopularitySignals.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"

namespace vantora {

namespace {

// The search's difficulty while its top apps are not being judged: a score computed during
// judging would change as the verdicts land.
std::optional<Difficulty::Score> scoreOf(const SearchTopStore& tops, const QString& storefront,
                                         const QString& key) {
    const std::optional<SearchTop> top = tops.top(storefront, key);
    const QString searchKey = SearchTopStore::searchKey(storefront, key);
    if (!top || tops.asking().contains(searchKey)) {
        return std::nullopt;
    }
    QHash<QString, double> fits;
    const SearchTopStore::AimTable aims = tops.aims().value(searchKey);
    for (auto it = aims.cbegin(); it != aims.cend(); ++it) {
        fits.insert(it.key(), it.value().value);
    }
    return Difficulty::score(top->entries, top->names, key, fits);
}

} // namespace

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
    return estimatePopularity(*evidence, m_tops.top(storefront, key), storefront);
}

std::optional<qint64> StoreScores::difficulty(const QString& storefront,
                                              const QString& key) const {
    const std::optional<Difficulty::Score> score = scoreOf(m_tops, storefront, key);
    if (!score) {
        return std::nullopt;
    }
    return score->value;
}

std::optional<qint64> StoreScores::chance(const QString& storefront, const QString& key,
                                          const QString& appId, std::optional<qint64> rank,
                                          double quality) const {
    const std::optional<Difficulty::Score> score = scoreOf(m_tops, storefront, key);
    const std::optional<qint64> own = m_tops.ownRatingCount(appId, storefront);
    if (!score || !own) {
        return std::nullopt;
    }
    std::optional<int> place;
    if (rank && *rank <= std::numeric_limits<int>::max()) {
        place = int(*rank);
    }
    return Difficulty::chance(*score, *own, place, quality);
}

std::optional<qint64> StoreScores::trackedRank(const QString& appId, const QString& storefront,
                                               const QString& key) const {
    const QList<RankPoint> points = m_ranks.history(appId, storefront, key);
    if (points.isEmpty()) {
        return std::nullopt;
    }
    return points.last().rank;
}

QStringList StoreScores::topResultIds(const QString& storefront, const QString& key) const {
    QStringList ids;
    if (const std::optional<SearchTop> top = m_tops.top(storefront, key)) {
        for (const SearchTop::Entry& entry : top->entries) {
            ids.append(entry.id);
        }
    }
    return ids;
}

} // namespace vantora
