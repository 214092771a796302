/*
 * Lays out one capability as a symbol, its sentence and an optional info button, with the symbol
 * and its colour both chosen from the line's status. The two static mappings use no row state, so
 * they can be called without a widget.
 */
#include "ui/settings/CapabilityRow.h"

#include <QHBoxLayout>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

// The row keeps its own copy of the line, so line() stays valid after the caller's object is gone.
CapabilityRow::CapabilityRow(const CapabilityLine& line, QWidget* parent)
    : QWidget(parent)
    , m_line(line) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SymbolGlyph(symbol(line.status), 14, tint(line.status), this), 0,
                      Qt::AlignVCenter);
    auto* text = new KitLabel(line.text, TextStyle::body, Palette::textPrimary(), this);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    if (line.info) {
        layout->addWidget(new InfoButton(*line.info, std::nullopt, this), 0, Qt::AlignVCenter);
    }
    // Takes the spare width, so the info button stays right beside the sentence.
    layout->addStretch(1);
    // One element for assistive technology, read as its sentence: the symbol only repeats it and
    // the text says nothing apart. The info button stays a control of its own.
    setAccessibleName(line.text);
    hideFromAccessibility(*text);
}

// The unknown status leaves the switch and shares the final return, which also covers a value
// outside the enumerators.
QString CapabilityRow::symbol(CapabilityStatus status) {
    switch (status) {
    case CapabilityStatus::yes:
        return QStringLiteral("checkmark.circle");
    case CapabilityStatus::no:
        return QStringLiteral("xmark.circle");
    case CapabilityStatus::warning:
        return QStringLiteral("exclamationmark.triangle");
    case CapabilityStatus::unknown:
        break;
    }
    return QStringLiteral("questionmark.circle");
}

// Follows the same cases as symbol(); a new status needs an entry in both, or it shows as unknown.
DynamicColor CapabilityRow::tint(CapabilityStatus status) {
    switch (status) {
    case CapabilityStatus::yes:
        return hueSolid(Hue::success);
    case CapabilityStatus::no:
        return hueSolid(Hue::danger);
    case CapabilityStatus::warning:
        return hueSolid(Hue::warning);
    case CapabilityStatus::unknown:
        break;
    }
    return hueColor(Hue::neutral);
}

} // namespace vantora
