/*
 * Draws one named symbol in a fixed square. The setters repaint only on a real change, and the
 * colour token is resolved for light or dark at each paint, so a stored colour is never tied to
 * one theme.
 */
#include "ui/account/OnboardingSymbols.h"

#include <QPainter>

#include "ui/kit/KitPaint.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

OnboardingGlyph::OnboardingGlyph(QString name, int size, DynamicColor colour, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_size(size)
    , m_colour(colour) {
    // Neither setter touches the size, so update() is enough there.
    setFixedSize(size, size);
}

void OnboardingGlyph::setName(const QString& name) {
    if (m_name != name) {
        m_name = name;
        update();
    }
}

void OnboardingGlyph::setColour(DynamicColor colour) {
    if (!(m_colour == colour)) {
        m_colour = colour;
        update();
    }
}

void OnboardingGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolProvider::paint(painter, QRectF(rect()), m_name,
                             m_colour.resolve(KitPaint::isDark(this)));
}

} // namespace vantora
