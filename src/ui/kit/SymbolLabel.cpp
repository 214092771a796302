/*
 * Shows one named symbol in a fixed square, resolving its colour from the widget's palette at
 * every paint, so a changed palette shows at the next repaint.
 */
#include "ui/kit/SymbolLabel.h"

#include <utility>

#include <QPainter>

#include "ui/kit/SymbolProvider.h"

namespace vantora {

SymbolLabel::SymbolLabel(QString name, int size, DynamicColor colour, QWidget* parent)
    : QWidget(parent),
      m_name(std::move(name)),
      m_size(size),
      m_colour(std::move(colour)) {
    setFixedSize(size, size);
}

void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolProvider::paint(painter, QRectF(rect()), m_name, m_colour.resolve(palette()));
}

} // namespace vantora
