#include "ui/kit/ReadOnlyField.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

ReadOnlyField::ReadOnlyField(const QString& text, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    auto* value = new KitLabel(text, TextStyle::body, hueColor(Hue::neutral), this);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(value);
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ReadOnlyField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRounded(painter, rect(), 8, Palette::well().resolve(palette()));
}

} // namespace vantora
