#pragma once

#include <optional>

#include <QPointer>
#include <QString>

#include "ui/domain/IconCache.h"
#include "ui/kit/CellStampCache.h"
#include "ui/kit/FontKeyMemo.h"
#include "ui/kit/TableTuner.h"
#include "ui/kit/TickPop.h"
#include "ui/keywords/KeywordLine.h"

class QFont;

namespace vantora {

class KeywordTableModel;
class KeywordTableProxy;
struct ScoreGaugeSpec;

// Paints the keywords table's cells: group headers across the row, gauges for the figures, the
// rankings' chance, rank and trend views, and the icons of the apps shown first.
class KeywordTableDelegate : public TableCellDelegate {
    Q_OBJECT

public:
    KeywordTableDelegate(const KeywordTableModel& model, const KeywordTableProxy& proxy,
                         QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A click anywhere in the tick cell switches the tick.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The app whose icon is outlined among the first apps.
    void setOwnAppId(const std::optional<QString>& appId) { m_ownAppId = appId; }
    // Where the icons of the first apps come from; without one they stay placeholders.
    void setArtwork(IconCache* artwork) { m_artwork = artwork; }

    // Pops the tick boxes painted on `view` whose row's tick changes from here on.
    void watchTicks(QWidget* view);
    // Tells the ticks as they are now; a changed one pops, unless motion is reduced.
    void observeTicks(const QList<KeywordRow>& rows, bool reduceMotion);
    TickPop* tickPop() const { return m_tickPop; }

    static constexpr int rowHeight = 36;

private:
    // A popularity or difficulty gauge in its cell: stamped once per figure when it shows one
    // (or a dash), shining with the table's other blocks while it is looked up.
    void paintStoreGauge(QPainter* painter, const QStyleOptionViewItem& option, const QRect& cell,
                         const ScoreGaugeSpec& spec, const QFont& font) const;
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, int sourceRow,
                     const QModelIndex& index) const;

    const KeywordTableModel& m_model;
    const KeywordTableProxy& m_proxy;
    std::optional<QString> m_ownAppId;
    QPointer<IconCache> m_artwork;
    QPointer<TickPop> m_tickPop;
    // Pictures of the cells drawn from views, by what they show.
    mutable CellStampCache m_stamps;
    // The key of the view's font, which the cells' fonts are made from, and each search elided.
    mutable FontKeyMemo m_fontKey;
    // The rows as their ticks were last told.
    QList<KeywordRow> m_toldTicks;
};

} // namespace vantora
