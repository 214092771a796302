/*
 * Clicks a table's heading through the header's viewport, whose coordinates already allow for
 * sideways scrolling: a section at 100 that is 80 wide is clicked at 140.
 */
#include "support/ui/HeadingClick.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace vantora::test {

void clickHeading(QTableView& table, int section) {
    QHeaderView* header = table.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace vantora::test
