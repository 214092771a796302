#include "ui/settings/TintedIconLabel.h"

#include <QHBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

TintedIconLabel::TintedIconLabel(const QString& text, const QString& symbol, DynamicColor tint,
                                 TextStyle style, DynamicColor ink, QWidget* parent)
    : QWidget(parent)
    , m_glyph(new SymbolGlyph(symbol, textStyleSpec(style).pixelSize, tint, this))
    , m_title(new KitLabel(text, style, ink, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_glyph, 0, Qt::AlignVCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title, 1);
    setAccessibleName(text);
}

void TintedIconLabel::set(const QString& text, const QString& symbol, DynamicColor tint,
                          DynamicColor ink) {
    m_glyph->setName(symbol);
    m_glyph->setColour(std::move(tint));
    m_glyph->setVisible(!symbol.isEmpty());
    m_title->setText(text);
    m_title->setColour(std::move(ink));
    setAccessibleName(text);
}

} // namespace vantora
