#pragma once

#include <QPointer>
#include <QString>

#include "ui/kit/CellStampCache.h"
#include "ui/kit/TableTuner.h"

namespace vantora {

class RankingsTableModel;
class WeekChangeMotion;

// Draws the Rankings table's cells: the search, the popularity and difficulty gauges, the rank,
// the stacked icons of the apps shown first and the week's trend. A page of thousands of
// followed searches cannot hold a widget per cell, so the cells' views are drawn instead.
class RankingsTableDelegate : public TableCellDelegate {
    Q_OBJECT

public:
    RankingsTableDelegate(const RankingsTableModel& model, QObject* parent = nullptr);

    static constexpr int rowHeight = 36;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The app whose icon is outlined among the first apps.
    void setOwnAppId(const QString& appId) { m_ownAppId = appId; }
    // Where the week's change-overs stand while they run.
    void setMotion(WeekChangeMotion* motion) { m_motion = motion; }

private:
    const RankingsTableModel& m_model;
    QString m_ownAppId;
    QPointer<WeekChangeMotion> m_motion;
    // Pictures of the rank, first apps and week cells, as scrolling draws them again.
    mutable CellStampCache m_stamps;
};

} // namespace vantora
