#pragma once

#include <QTableView>

namespace vantora {

// A table whose cells look the same under the pointer. Qt's own view asks the window system
// where the pointer is after every scroll, a round trip to the display server, and redraws the
// rows the pointer left and reached; this one scrolls without either.
class HoverlessTableView : public QTableView {
    Q_OBJECT

public:
    explicit HoverlessTableView(QWidget* parent = nullptr);

protected:
    void verticalScrollbarValueChanged(int value) override;
};

} // namespace vantora
