#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace vantora {

class StarDistribution;

// What assistive technology is told of a histogram of star ratings: a list of its rows, each
// one element read as its rating and count. A filter's rows are buttons, a picked one selected,
// each pressed as a click on it would be; a plain histogram's rows are only text.
class StarDistributionAccessible : public QAccessibleWidget {
public:
    explicit StarDistributionAccessible(StarDistribution& stars);
    ~StarDistributionAccessible() override;

    // Has every histogram made from now on described by this class; the first call does it.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    StarDistribution& stars() const;

    // The rows' elements, made when first asked for and let go with the histogram's.
    mutable QList<QAccessible::Id> m_rows;
};

} // namespace vantora
