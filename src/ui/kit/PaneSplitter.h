#pragma once

#include <QSplitter>

namespace vantora {

// Panes side by side, parted by a one-pixel line of the separator colour that the user drags to
// share the width out; each pane's minimum and maximum width bound the drag. The handle can be
// wider than its line, to give the pointer more to catch.
class PaneSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit PaneSplitter(int handleWidth = 1, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace vantora
