#include "ui/kit/FieldLabel.h"

#include <QHBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"

namespace vantora {

FieldLabel::FieldLabel(const QString& text, std::optional<QString> trailing, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new KitLabel(text, TextStyle::caption, hueColor(Hue::neutral), this);
    caption->setPixelFont(12, QFont::DemiBold);
    row->addWidget(caption);
    row->addStretch(1);
    if (trailing) {
        row->addWidget(new KitLabel(*trailing, TextStyle::footnote, hueSolid(Hue::neutral), this));
    }
}

} // namespace vantora
