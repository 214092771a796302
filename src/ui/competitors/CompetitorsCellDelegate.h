#pragma once

#include <functional>

#include <QImage>

#include "ui/kit/TableTuner.h"

namespace vantora {

// The competitors table's cells: figures in the primary colour, dashes in the tertiary one.
class CompetitorsCellDelegate : public TableCellDelegate {
    Q_OBJECT

public:
    // icon gives the image of an icon address once it has arrived, a null image until then.
    using IconLookup = std::function<QImage(const QString& address)>;

    CompetitorsCellDelegate(int rowHeight, IconLookup icon, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The icon, the name and, under it, the genre.
    void paintName(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;

    IconLookup m_icon;
};

} // namespace vantora
