/*
 * Builds a KitLabel in the primary text colour and marks it as a heading.
 */
#include "ui/kit/HeadingLabel.h"

#include "ui/kit/Palette.h"

namespace vantora {

HeadingLabel::HeadingLabel(const QString& text, TextStyle style, QWidget* parent)
    : KitLabel(text, style, Palette::textPrimary(), parent) {
    setHeading(true);
}

} // namespace vantora
