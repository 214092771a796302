#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace vantora {

// The scores a Plan export reads for its searches, as the score stores and the rank tracker hold
// them in memory. Searches are given by their key (see nameKey); storefront codes as the
// analysis stored them. Every answer is absent when nothing is held.
class PlanScores {
public:
    virtual ~PlanScores() = default;

    // The popularity estimate (5 to 100) from the search's stored signals; absent without them.
    virtual std::optional<qint64> popularity(const QString& storefront,
                                             const QString& key) const = 0;
    // The difficulty (0 to 100) from the search's stored top results.
    virtual std::optional<qint64> difficulty(const QString& storefront,
                                             const QString& key) const = 0;
    // The app's chance (0 to 100) of reaching the top results; absent unless the difficulty, the
    // stored top results and the app's own rating count are all known.
    virtual std::optional<qint64> chance(const QString& storefront, const QString& key,
                                         const QString& appId, std::optional<qint64> rank,
                                         double quality) const = 0;
    // The rank of the latest day's check of the search for the app, when it found the app.
    virtual std::optional<qint64> trackedRank(const QString& appId, const QString& storefront,
                                              const QString& key) const = 0;
    // App Store ids of the search's stored top results, in the store's order; empty without them.
    virtual QStringList topResultIds(const QString& storefront, const QString& key) const = 0;
};

} // namespace vantora
