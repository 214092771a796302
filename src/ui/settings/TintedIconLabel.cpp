/*
 * Shows a tinted symbol beside a title that may wrap, and lets both be replaced later in one call.
 * The text style is fixed at construction, where it sets the title's font, the symbol's size and
 * the gap above the symbol. The accessible name follows the title's text, so it is written
 * wherever that text is.
 */
#include "ui/settings/TintedIconLabel.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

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
    // The symbol stays level with the first line when the title wraps onto more.
    auto* glyphColumn = new QVBoxLayout();
    glyphColumn->setContentsMargins(0, 0, 0, 0);
    const int lineHeight = QFontMetrics(m_title->font()).height();
    glyphColumn->addSpacing(std::max(0, (lineHeight - m_glyph->sizeHint().height()) / 2));
    glyphColumn->addWidget(m_glyph);
    glyphColumn->addStretch(1);
    layout->addLayout(glyphColumn);
    m_title->setWordWrap(true);
    layout->addWidget(m_title, 1, Qt::AlignTop);
    setAccessibleName(text);
}

void TintedIconLabel::set(const QString& text, const QString& symbol, DynamicColor tint,
                          DynamicColor ink) {
    m_glyph->setName(symbol);
    m_glyph->setColour(std::move(tint));
    // An empty name means a title without a symbol; a later call with a name brings the symbol
    // back.
    m_glyph->setVisible(!symbol.isEmpty());
    m_title->setText(text);
    m_title->setColour(std::move(ink));
    setAccessibleName(text);
}

} // namespace vantora
