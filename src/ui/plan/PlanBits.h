#pragma once

#include <QFont>
#include <QString>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/KitLabel.h"

class QLabel;
class QLayout;

namespace vantora {


// Small pieces the Plan cards share.
namespace PlanBits {

// A plain-text label in the system font at a pixel size and weight.
KitLabel* label(const QString& text, int pixelSize, QFont::Weight weight, DynamicColor colour,
                bool wraps = false);
// Sets the text only when it differs, so a label never loses its selection to a redraw.
void setText(QLabel* label, const QString& text);
// Deletes every item and widget of a layout.
void clear(QLayout* layout);

} // namespace PlanBits

} // namespace vantora
