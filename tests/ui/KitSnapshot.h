#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace vantora::test {

// Gives the widget the light or dark palette the program runs with.
void applyAppearance(QWidget& widget, bool dark);
// The widget drawn on its window colour at a device pixel ratio.
QImage renderWidget(QWidget& widget, qreal dpr);
// Saves the widget in light and dark at ratios 1 and 2 as kit-snapshots/<name>-<look>@<n>x.png
// beside the test program, for a person to look at.
void saveSnapshots(QWidget& widget, const QString& name);
// The colour at a logical point of an image drawn at some ratio.
QColor pixelAt(const QImage& image, QPointF logical);

} // namespace vantora::test
