#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

class KitLabel;
class SymbolGlyph;

// A title after a symbol where only the symbol carries the tint; the title keeps the colour
// and font it is given.
class TintedIconLabel : public QWidget {
    Q_OBJECT

public:
    TintedIconLabel(const QString& text, const QString& symbol, DynamicColor tint, TextStyle style,
                    DynamicColor ink, QWidget* parent = nullptr);

    KitLabel* title() const { return m_title; }
    void set(const QString& text, const QString& symbol, DynamicColor tint, DynamicColor ink);

private:
    SymbolGlyph* m_glyph;
    KitLabel* m_title;
};

} // namespace vantora
