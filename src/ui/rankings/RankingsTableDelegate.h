#pragma once

#include <QFont>
#include <QPointer>
#include <QString>

#include "ui/kit/CellStampCache.h"
#include "ui/kit/FontKeyMemo.h"
#include "ui/kit/TableTuner.h"
#include "ui/rankings/WeekChangeMotion.h"

namespace vantora {

struct RankLine;
class RankingsTableModel;
struct ScoreGaugeSpec;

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
    // A gauge, and the top apps' loading blocks, drawn from pictures kept for their look and
    // each step of the shine: a table of loading rows repaints them every frame.
    void paintGauge(QPainter& painter, const QRect& cell, const ScoreGaugeSpec& spec,
                    const QStyleOptionViewItem& option) const;
    void paintTopPlaceholders(QPainter& painter, const QRect& cell,
                              const QStyleOptionViewItem& option) const;

    // The search and the mark of one the user added, drawn from a picture kept for the search:
    // shaping its text and rendering the mark's drawing on every paint cost more than the rest
    // of the row.
    void paintSearch(QPainter& painter, const RankLine& line, const QRect& cell,
                     const QStyleOptionViewItem& option) const;

    const RankingsTableModel& m_model;
    QString m_ownAppId;
    QPointer<WeekChangeMotion> m_motion;
    // Pictures of the rank, first apps and week cells, as scrolling draws them again.
    mutable CellStampCache m_stamps;
    // The key of the view's font, which the cells' fonts are made from, and each search's width
    // in the search's font, so that its picture spans only what is drawn.
    mutable FontKeyMemo m_fontKey;
};

} // namespace vantora
