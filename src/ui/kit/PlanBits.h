#pragma once

#include <QFont>
#include <QString>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/KitLabel.h"

class QLabel;
class QPainter;
class QRectF;
class QColor;
class QWidget;

namespace vantora {


// Small pieces the Plan cards share.
namespace PlanBits {

// A plain-text label in the system font at a pixel size and weight.
KitLabel* label(const QString& text, int pixelSize, QFont::Weight weight, DynamicColor colour,
                bool wraps = false);
// The same in the primary text colour, read by assistive technology as a heading.
KitLabel* heading(const QString& text, int pixelSize, QFont::Weight weight, bool wraps = false);
// Sets the text only when it differs, so a label never loses its selection to a redraw.
void setText(QLabel* label, const QString& text);
// A status sentence after its symbol, wrapping over as many lines as it needs.
QWidget* statusRow(const QString& text, const QString& symbol, DynamicColor tint,
                   QFont::Weight weight = QFont::Normal);
// The symbol's name when the kit can draw it, else empty, so no button shows a blank icon.
QString drawable(const QString& symbol);
// Draws the symbol from whichever of the kit's drawings has it; nothing when neither does.
void paintSymbol(QPainter& painter, const QString& symbol, const QRectF& box, const QColor& colour);

} // namespace PlanBits

} // namespace vantora
