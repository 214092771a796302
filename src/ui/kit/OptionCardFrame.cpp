#include "ui/kit/OptionCardFrame.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

OptionCardFrame::OptionCardFrame(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    // A button hands its children the button text colour; the texts laid out on a card keep
    // their own colours, as on any panel.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    // Sized by its content, as a plain panel is, not held to a button's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void OptionCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    const bool selected = isChecked();
    fillRounded(painter, rect(), radius,
                (selected ? Palette::accentWash() : Palette::well()).resolve(dark));
    strokeRoundedInside(painter, rect(), radius,
                        (selected ? Palette::accent() : Palette::separator()).resolve(dark),
                        borderWidth(selected));
}

void OptionCardFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace vantora
