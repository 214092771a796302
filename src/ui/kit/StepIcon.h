#pragma once

#include <QWidget>

namespace vantora {

// A step's symbol in the accent on a washed disc, 56 pixels across; smaller tiles of the
// set-up steps give a side, a symbol size and a corner radius.
class StepIcon : public QWidget {
    Q_OBJECT

public:
    explicit StepIcon(QString symbol, QWidget* parent = nullptr);
    StepIcon(QString symbol, int side, int symbolSize, double radius, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_side = 56;
    int m_symbolSize = 22;
    // Negative draws a disc.
    double m_radius = -1;
};

} // namespace vantora
