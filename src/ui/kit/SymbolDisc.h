#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A symbol centred in a small filled circle, the mark at the head of a list row. Hidden from
// assistive technology, since the row says what it means.
class SymbolDisc : public QWidget {
    Q_OBJECT

public:
    SymbolDisc(QString symbol, int symbolSize, int diameter, DynamicColor tint, DynamicColor fill,
               double fillOpacity, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_symbolSize;
    int m_diameter;
    DynamicColor m_tint;
    DynamicColor m_fill;
    double m_fillOpacity;
};

} // namespace vantora
