#pragma once

#include <QColor>
#include <QList>

namespace vantora::test {

// The relative luminance of an opaque colour, as accessibility guidelines define it.
double relativeLuminance(const QColor& colour);

// The contrast ratio of two opaque colours as accessibility guidelines measure it, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// A ground a control stands on, by name.
struct Ground {
    const char* name;
    QColor colour;
};

// The grounds of the scheme: the window's canvas, a card's surface and a well.
QList<Ground> controlGrounds(bool dark);

} // namespace vantora::test
