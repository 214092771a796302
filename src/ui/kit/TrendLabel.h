#pragma once

#include <QWidget>

namespace vantora {

// The percentage of a change without its plus sign ("12%", "-5%"); "–" for a change that is not
// a finite number.
QString trendPercentText(double value);
// "up 12%", "down 5%": the magnitude, as a screen reader says it.
QString trendAccessibleText(double value);
// A change at or above zero shows as a rise.
inline bool trendIsRise(double value) { return value >= 0 || value != value; }

// A change shown as an arrow and a percentage, green for a rise and orange for a fall.
class TrendLabel : public QWidget {
    Q_OBJECT

public:
    explicit TrendLabel(double value, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
};

} // namespace vantora
