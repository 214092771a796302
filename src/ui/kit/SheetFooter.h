#pragma once

#include <QWidget>

class QHBoxLayout;

namespace vantora {

// The bar at the bottom of a sheet: actions at both ends on the well colour, a hairline above.
class SheetFooter : public QWidget {
    Q_OBJECT

public:
    SheetFooter(QWidget* leading, QWidget* trailing, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
