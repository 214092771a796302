#pragma once

#include "ui/kit/SideBySide.h"

namespace vantora {

// The two columns of the Plan's cards: side by side from 820 pixels with a hairline between,
// the first 52 % of the width but at most 520; stacked 20 apart below. The second column starts
// hidden, and shows once it has something to say.
inline SideBySide::Look planColumnsLook() {
    SideBySide::Look look;
    look.from = 820;
    look.gap = 24;
    look.stackGap = 20;
    look.divider = true;
    look.leadCap = 520;
    return look;
}

inline SideBySide* makePlanColumns() {
    auto* columns = new SideBySide(2, planColumnsLook());
    columns->setColumnShown(1, false);
    return columns;
}

} // namespace vantora
