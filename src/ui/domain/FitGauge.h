#pragma once

#include <QWidget>

namespace vantora {

// A fit score out of 100 as a capsule bar in its band's colour (success from 60, warning from
// 40, danger below). With the number shown, the figure stands beside a shorter bar.
class FitGauge : public QWidget {
    Q_OBJECT

public:
    FitGauge(double value, double width, bool showsNumber, QWidget* parent = nullptr);

    void setValue(double value);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    double m_value;
    double m_width;
    bool m_showsNumber;
};

} // namespace vantora
