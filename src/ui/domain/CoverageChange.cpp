#include "ui/domain/CoverageChange.h"

#include <QHBoxLayout>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Chip.h"
#include "ui/domain/ChipTexts.h"
#include "ui/kit/Hue.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/domain/ChipLooks.h"

namespace vantora {

CoverageChange::CoverageChange(Coverage now, Coverage then, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new Chip(ChipLooks::coverage(now), this));
    if (then != now) {
        // The second chip's own words say "with the plan"; the arrow only draws it, in the
        // colour of whichever look the window has.
        auto* arrow = new SymbolGlyph(QStringLiteral("arrow.right"), 10, hueSolid(Hue::neutral),
                                      this);
        hideFromAccessibility(*arrow);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
        ChipLook later = ChipLooks::coverage(then);
        later.accessibleName = ChipTexts::coverageChangeThenAccessibleName(then);
        row->addWidget(new Chip(later, this));
    }
    row->addStretch(0);
}

} // namespace vantora
