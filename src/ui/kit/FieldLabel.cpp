/*
 * Lays a caption and an optional note out on one line; the caption can be renamed later, while the
 * note is set once in the constructor.
 */
#include "ui/kit/FieldLabel.h"

#include <QHBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"

namespace vantora {

FieldLabel::FieldLabel(const QString& text, std::optional<QString> trailing, QWidget* parent)
    : QWidget(parent)
    , m_caption(new KitLabel(text, TextStyle::caption, hueColor(Hue::neutral), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_caption->setPixelFont(12, QFont::DemiBold);
    row->addWidget(m_caption);
    // Takes the spare width, which holds the caption at the start and pushes the note to the end.
    row->addStretch(1);
    if (trailing) {
        row->addWidget(new KitLabel(*trailing, TextStyle::footnote, hueSolid(Hue::neutral), this));
    }
}

QString FieldLabel::text() const {
    return m_caption->text();
}

void FieldLabel::setText(const QString& text) {
    m_caption->setText(text);
}

} // namespace vantora
