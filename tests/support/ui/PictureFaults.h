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

} // namespace vantora::test
