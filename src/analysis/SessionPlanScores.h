#pragma once

#include "publish/PlanScores.h"

namespace vantora {

class AnalysisSession;

// The scores a Plan export reads, answered from the analysis session's popularity, top-results
// and rank stores as they stand in memory.
class SessionPlanScores final : public PlanScores {
public:
    // The session must outlive this object.
    explicit SessionPlanScores(const AnalysisSession& session);

    std::optional<qint64> popularity(const QString& storefront, const QString& key) const override;
    std::optional<qint64> difficulty(const QString& storefront, const QString& key) const override;
    std::optional<qint64> chance(const QString& storefront, const QString& key,
                                 const QString& appId, std::optional<qint64> rank,
                                 double quality) const override;
    std::optional<qint64> trackedRank(const QString& appId, const QString& storefront,
                                      const QString& key) const override;
    QStringList topResultIds(const QString& storefront, const QString& key) const override;

private:
    const AnalysisSession& m_session;
};

} // namespace vantora
