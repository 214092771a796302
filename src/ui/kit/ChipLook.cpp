/*
 * Builds a badge's look from a text and two colours; the text is also spoken.
 */
#include "ui/kit/ChipLook.h"

namespace vantora {

ChipLook ChipLook::badge(const QString& text, DynamicColor foreground, DynamicColor fill) {
    ChipLook look;
    look.text = text;
    look.foreground = foreground;
    look.fill = fill;
    look.accessibleName = text;
    return look;
}

} // namespace vantora
