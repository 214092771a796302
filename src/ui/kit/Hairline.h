#pragma once

#include <QWidget>

namespace vantora {

// A separator exactly one physical pixel thick, in the separator colour.
class Hairline : public QWidget {
    Q_OBJECT

public:
    explicit Hairline(Qt::Orientation axis = Qt::Horizontal, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_axis;
};

} // namespace vantora
