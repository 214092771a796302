#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace vantora {

// Columns side by side from a width on, stacked one under another below it. Each column is a
// vertical layout the caller fills; a view handed over whole becomes a column of its own.
// Columns sit at the top at the height their width needs. A hidden column leaves its room to
// the ones shown, and the first column keeps its side-by-side width when it stands alone.
class SideBySide : public QWidget {
    Q_OBJECT

public:
    struct Look {
        // The least width at which the columns stand side by side.
        int from = 0;
        // The space between columns side by side, and between them stacked.
        int gap = 24;
        int stackGap = 20;
        // A hairline between two columns that stand side by side.
        bool divider = false;
        // When set, the first column takes this share of the width side by side, at most
        // leadCap pixels, and the others share the rest; else all share the width equally.
        int leadCap = 0;
        double leadShare = 0.52;
    };

    SideBySide(int columns, Look look, QWidget* parent = nullptr);
    SideBySide(const QList<QWidget*>& views, Look look, QWidget* parent = nullptr);

    QVBoxLayout* column(int index) const { return m_columns.at(index); }
    // Shows or hides a column with all it holds.
    void setColumnShown(int index, bool shown);
    // Whether two or more columns stand side by side now.
    bool isSideBySide() const;

    // The first column's width at a total width, for a look with a lead column.
    static int leadWidthAt(int width, const Look& look);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    Look m_look;
    QBoxLayout* m_box;
    QList<QWidget*> m_panes;
    QList<QVBoxLayout*> m_columns;
    QList<QWidget*> m_dividers;
};

} // namespace vantora
