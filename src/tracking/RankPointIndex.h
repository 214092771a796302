#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "tracking/RankPoint.h"

namespace vantora {

// One app's rank points by storefront and search, each search's points oldest day first (points
// of one day in the order they were recorded), so that a search's history costs its own points
// rather than a pass over every point of the app. Kept beside the points as they are recorded.
class RankPointIndex {
public:
    // Each search's points of one storefront, keyed by the search as the points hold it.
    using BySearch = QHash<QString, QList<RankPoint>>;

    RankPointIndex() = default;
    // The points in the order they were recorded.
    explicit RankPointIndex(const QList<RankPoint>& points);

    // Adds a point recorded after the others, in place of those of its storefront, search and day.
    void record(const RankPoint& point);

    // The storefront and search as the points hold them (in lower case).
    const BySearch& inStorefront(const QString& storefront) const;
    QList<RankPoint> history(const QString& storefront, const QString& search) const;
    std::optional<QString> lastDay(const QString& storefront) const;
    // Whether the search has a point of that day.
    bool hasDay(const QString& storefront, const QString& search, const QString& day) const;

private:
    void noteDay(const RankPoint& point);

    QHash<QString, BySearch> m_storefronts;
    QHash<QString, QString> m_lastDays;
};

} // namespace vantora
