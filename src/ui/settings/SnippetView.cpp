#include "ui/settings/SnippetView.h"

#include "ui/kit/Palette.h"

namespace vantora {

SnippetView::SnippetView(const QString& snippet, QWidget* parent)
    : AnywhereWrapLabel(snippet, TextStyle::code, Palette::textPrimary(), parent) {
    setPixelFont(11, QFont::Normal);
    // The well behind shows through: the field paints nothing but its text.
    setAutoFillBackground(false);
}

} // namespace vantora
