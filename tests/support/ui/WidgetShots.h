#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace vantora::test {

// The palettes widgets are looked at under.
QPalette lightPalette();
QPalette darkPalette();

// Renders a widget in light or dark at a device pixel ratio, as the screen would show it.
QImage renderWidget(QWidget& widget, bool dark, double dpr);

// Renders a widget light and dark at ratios 1 and 2 into <test binary dir>/gallery/, as
// <name>-light@1x.png and so on, for a person to look at.
void saveShots(QWidget& widget, const QString& name);

// The share of pixels of an image that differ from its top-left pixel.
double inkShare(const QImage& image);

} // namespace vantora::test
