/*
 * A Qt layout whose height depends on its width: it reports a height for each width and wraps its
 * items to the width it is given.
 */
#pragma once

#include <QLayout>
#include <QList>

namespace vantora {

// Wraps its items at their ideal sizes into lines, like words in a paragraph.
class FlowLayout : public QLayout {
public:
    FlowLayout(double spacing, double lineSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    // Asks for no spare room in either direction.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> shownItems() const;
    static QList<QSizeF> itemSizes(const QList<QLayoutItem*>& items);

    double m_spacing;
    double m_lineSpacing;
    // Owned here from addItem until takeAt hands one out; hidden ones stay in the list and in
    // count().
    QList<QLayoutItem*> m_items;
};

} // namespace vantora
