/*
 * Shows a value in a rounded well shaped like a field, with one selectable label inside. The
 * widget keeps no copy of the value, so text() reads it back from the label.
 */
#include "ui/kit/ReadOnlyField.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

ReadOnlyField::ReadOnlyField(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_value(new KitLabel(QString(), TextStyle::body, hueColor(Hue::neutral), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Goes through setText() so the first value is treated like later ones.
    setText(text);
    column->addWidget(m_value);
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ReadOnlyField::setText(const QString& text) {
    PlainText::setLabel(m_value, text);
}

QString ReadOnlyField::text() const {
    return m_value->text();
}

void ReadOnlyField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is resolved at each paint, so a changed palette shows at the next one.
    fillRounded(painter, rect(), 8, Palette::well().resolve(palette()));
}

} // namespace vantora
