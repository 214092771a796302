#pragma once

#include <QString>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

class QPainter;

namespace vantora {

// Draws one of the kit's line symbols ("info.circle", "checkmark", "hourglass", …) into a
// square. Unknown names draw nothing.
void paintSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour);

// True for the names paintSymbol draws.
bool isKnownSymbol(const QString& name);

// A symbol shown at a fixed size in a colour token; hidden from assistive technology, since the
// text beside it says what it means. A glyph that alone carries a message is given a spoken
// name, and is then read as a picture of that name.
class SymbolGlyph : public QWidget {
    Q_OBJECT

public:
    SymbolGlyph(QString name, int size, DynamicColor colour, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    void setColour(DynamicColor colour);
    // What assistive technology reads for the glyph; empty hides it again.
    void setSpokenName(const QString& name);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    int m_size;
    DynamicColor m_colour;
};

} // namespace vantora
