#pragma once

#include <QList>
#include <QWidget>

#include "tracking/RankPoint.h"

namespace vantora {

// The last seven days of one search: its sparkline (a flat rule without one) and the change
// of places, with the first and last check in the tooltip.
class RankTrend : public QWidget {
    Q_OBJECT

public:
    explicit RankTrend(const QList<RankPoint>& history, QWidget* parent = nullptr);
};

} // namespace vantora
