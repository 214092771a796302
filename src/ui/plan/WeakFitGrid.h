#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QWidget>

#include "plan/WeakFitItem.h"
#include "ui/kit/LabelHeights.h"

namespace vantora {

// The weak-fit searches as tiles in two columns, each tile the search over its reason. A run
// can leave thousands of searches out, so the tiles are painted here rather than made of
// widgets each: laying them out costs one measurement per tile, painting only the tiles in view.
// Tiles beside each other share a top; each keeps its own height.
class WeakFitGrid : public QWidget {
    Q_OBJECT

public:
    explicit WeakFitGrid(QWidget* parent = nullptr);

    void setItems(QList<WeakFitItem> items);
    const QList<WeakFitItem>& items() const { return m_items; }
    // Where the tile of the item at index sits at the grid's present width.
    QRect tileRect(qsizetype index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QList<QRect> tiles;
        int height = 0;
    };

    // The tiles laid out for a width, kept until the items or the fonts change. A layout pass
    // asks for the heights at a few widths in turn (with and without a scroll bar, the
    // narrowest), so each of them is kept rather than only the last.
    const Layout& layoutFor(int width) const;
    const QList<QRect>& tilesFor(int width) const { return layoutFor(width).tiles; }
    // The wrapped height of a reason at a text width, in the reasons' font; reasons repeat
    // across searches and grids, and each is measured once (LabelHeights).
    static int reasonHeight(LabelHeights::Texts& reasons, const QFont& font, const QString& reason,
                            int textWidth);
    void forgetLayouts();
    qsizetype tileAt(const QPoint& point) const;

    QList<WeakFitItem> m_items;
    mutable QHash<int, Layout> m_layouts;
    mutable int m_lastWidth = -1;
};

} // namespace vantora
