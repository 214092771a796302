#pragma once

#include <QStringList>

#include "ui/kit/DynamicColor.h"

class QWidget;

namespace vantora::test {

// What a person would find wrong in a widget's picture, one line each, empty when nothing:
// a shown child reaching outside its parent (clipped), a one-line label narrower than its text
// without an ellipsis, a window background other than the scheme's, or a picture with nothing
// drawn on it. Looked at in light and in dark.
QStringList pictureFaults(QWidget& widget);
// The same, for a widget whose top-left corner shows a surface of its own, in `corner`.
QStringList pictureFaults(QWidget& widget, const DynamicColor& corner);

// What is squeezed in a laid-out widget, one line each: a shown label given less height than
// its text needs at its width, and shown leaves (widgets without children of their own) drawn
// over one another.
QStringList crampedFaults(QWidget& widget);

} // namespace vantora::test
