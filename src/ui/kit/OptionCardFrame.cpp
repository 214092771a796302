#include "ui/kit/OptionCardFrame.h"

#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

OptionCardFrame::OptionCardFrame(QWidget* parent)
    : QWidget(parent) {}

void OptionCardFrame::setSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void OptionCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    fillRounded(painter, rect(), radius,
                (m_selected ? Palette::accentWash() : Palette::well()).resolve(dark));
    strokeRoundedInside(painter, rect(), radius,
                        (m_selected ? Palette::accent() : Palette::separator()).resolve(dark),
                        borderWidth(m_selected));
}

} // namespace vantora
