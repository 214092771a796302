#pragma once

class QTableView;

namespace vantora::test {

// Clicks the middle of a column's heading with the mouse, as the user does to sort by it.
void clickHeading(QTableView& table, int section);

} // namespace vantora::test
