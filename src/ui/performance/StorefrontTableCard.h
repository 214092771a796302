#pragma once

#include <QList>
#include <QString>

#include "reports/PerformanceReport.h"
#include "ui/kit/CardFrame.h"
#include "ui/performance/StorefrontRows.h"

class QTableView;

namespace vantora {

class LinkButton;
class StorefrontTableModel;

// How the user left the storefront table: kept by the page, so a new report keeps them.
struct StorefrontTableState {
    StorefrontColumn column = StorefrontColumn::downloads;
    bool ascending = false;
    bool showAll = false;
};

// The "Storefronts" card: one row per storefront with search traffic, sortable by each column,
// the first twelve or all of them, a double-click or the context menu opening that storefront's
// plan.
class StorefrontTableCard : public CardFrame {
    Q_OBJECT

public:
    StorefrontTableCard(const PerformanceReport& report, QString current, StorefrontTableState& state,
                        QWidget* parent = nullptr);

    // "Open Plan" for the current storefront, "Open Plan for Germany" for another; none for a
    // code that is not a known storefront.
    static std::optional<QString> planItemTitle(const QString& code, const QString& current);
    // The least width of a column, in the table's column order.
    static int minimumColumnWidth(int column);
    // Asks for the plan of a known storefront; false for any other code.
    bool openPlan(const QString& code);

signals:
    // The plan of the storefront of this code was asked for.
    void planRequested(const QString& code);

private:
    void refresh();
    void sortBy(int column);
    // Holds a column the user narrows at its least width, and the table wide enough for every
    // column's least width.
    void keepColumnWidths(int column, int width);
    void showMenu(const QPoint& position);

    QList<StorefrontFigures> m_rows;
    QString m_current;
    StorefrontTableState& m_state;
    StorefrontTableModel* m_model;
    QTableView* m_table;
    LinkButton* m_showAll = nullptr;
};

} // namespace vantora
