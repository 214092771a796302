#pragma once

#include <optional>

#include <QList>
#include <QWidget>

#include "tracking/RankPoint.h"

namespace vantora {

class RankDelta;

// The last seven days of one search: its sparkline (a flat rule without one) and the change
// of places, with the first and last check in the tooltip. Given the change shown before, a
// different one takes over from it in motion.
class RankTrend : public QWidget {
    Q_OBJECT

public:
    explicit RankTrend(const QList<RankPoint>& history, std::optional<qint64> shownBefore = {},
                       bool reduceMotion = false, QWidget* parent = nullptr);
    // The same in `width` pixels: the sparkline gives way, down to its least, so that the
    // change of places keeps its room.
    RankTrend(const QList<RankPoint>& history, int width);

    // Names what a trend of this history at rest shows, for a kept picture of it
    // (CellStampCache).
    static QString stampKey(const QList<RankPoint>& history);

    // The change of places the trend shows for a history: none without a drawable week.
    static qint64 shownChange(const QList<RankPoint>& history);

    qint64 change() const { return m_change; }
    // The change of places, while there is one.
    RankDelta* delta() const { return m_delta; }

private:
    RankTrend(const QList<RankPoint>& history, std::optional<qint64> shownBefore,
              bool reduceMotion, QWidget* parent, std::optional<int> width);

    qint64 m_change = 0;
    RankDelta* m_delta = nullptr;
};

} // namespace vantora
