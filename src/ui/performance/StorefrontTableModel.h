#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "ui/performance/StorefrontRows.h"

namespace vantora {

// The storefront rows shown in the Performance page's table, with the bars scaled against all
// rows, shown or not.
class StorefrontTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int codeRole = Qt::UserRole + 1;

    explicit StorefrontTableModel(QObject* parent = nullptr);

    void setRows(QList<StorefrontFigures> shown, const QList<StorefrontFigures>& all, QString current);
    static StorefrontColumn columnAt(int column);
    static QString title(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<StorefrontFigures> m_rows;
    QString m_current;
    double m_scales[5] = {1, 1, 1, 1, 1};
};

} // namespace vantora
