#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A named symbol at a fixed size in a colour token, drawn by SymbolProvider; decorative, so it
// has no accessible name of its own.
class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    SymbolLabel(QString name, int size, DynamicColor colour, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    int m_size;
    DynamicColor m_colour;
};

} // namespace vantora
