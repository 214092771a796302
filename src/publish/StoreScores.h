#pragma once

#include "publish/PlanScores.h"

namespace vantora {

class PopularityStore;
class RankTracker;
class SearchTopStore;

// The scores of a Plan export as the program's score stores and rank tracker hold them in
// memory; PlanExporter::prepareLookups brings the stored ones in first. The stores must outlive
// it.
class StoreScores : public PlanScores {
public:
    StoreScores(const RankTracker& ranks, const PopularityStore& popularity,
                const SearchTopStore& tops);

    std::optional<qint64> popularity(const QString& storefront, const QString& key) const override;
    std::optional<qint64> difficulty(const QString& storefront, const QString& key) const override;
    std::optional<qint64> chance(const QString& storefront, const QString& key,
                                 const QString& appId, std::optional<qint64> rank,
                                 double quality) const override;
    std::optional<qint64> trackedRank(const QString& appId, const QString& storefront,
                                      const QString& key) const override;
    QStringList topResultIds(const QString& storefront, const QString& key) const override;

private:
    const RankTracker& m_ranks;
    const PopularityStore& m_popularity;
    const SearchTopStore& m_tops;
};

} // namespace vantora
