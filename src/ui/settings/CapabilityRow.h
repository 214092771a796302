#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"
#include "ui/settings/ASCPageTexts.h"

namespace vantora {

class KitLabel;
class SymbolGlyph;

// One line of what a key can do: a status symbol, the sentence and, when there is more to
// say, an info button.
class CapabilityRow : public QWidget {
    Q_OBJECT

public:
    explicit CapabilityRow(const CapabilityLine& line, QWidget* parent = nullptr);

    // The symbol and its colour for a status.
    static QString symbol(CapabilityStatus status);
    static DynamicColor tint(CapabilityStatus status);

    const CapabilityLine& line() const { return m_line; }

private:
    CapabilityLine m_line;
};

} // namespace vantora
