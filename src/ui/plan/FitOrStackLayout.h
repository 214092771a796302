#pragma once

#include <QLayout>
#include <QList>

namespace vantora {

// Two items in the first arrangement that fits the width: side by side, the first at the
// leading edge and the second at the trailing end, `rowSpacing` apart on either side of a gap
// of at least `minimumGap`; else the second `stackSpacing` under the first. Both keep their
// natural sizes.
class FitOrStackLayout : public QLayout {
    Q_OBJECT

public:
    FitOrStackLayout(int rowSpacing, int minimumGap, int stackSpacing, QWidget* parent = nullptr);
    ~FitOrStackLayout() override;

    // Whether the two items stand side by side at a width.
    bool fitsInRow(int width) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // The width the row needs: both items and the spaces between them.
    int rowWidth() const;
    int stackedHeight() const;

    int m_rowSpacing;
    int m_minimumGap;
    int m_stackSpacing;
    QList<QLayoutItem*> m_items;
};

} // namespace vantora
