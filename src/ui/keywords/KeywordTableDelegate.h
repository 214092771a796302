#pragma once

#include <optional>

#include <QPointer>
#include <QString>

#include "ui/kit/IconCache.h"
#include "ui/kit/TableTuner.h"

namespace vantora {

class KeywordTableModel;
class KeywordTableProxy;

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

    static constexpr int rowHeight = 36;

private:
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, int sourceRow,
                     const QModelIndex& index) const;

    const KeywordTableModel& m_model;
    const KeywordTableProxy& m_proxy;
    std::optional<QString> m_ownAppId;
    QPointer<IconCache> m_artwork;
};

} // namespace vantora
