#pragma once

#include "ui/kit/DynamicColor.h"

namespace vantora {

// The colour tokens every view paints with, each a light and a dark value. Each is built once,
// on first use, and shared for the life of the process.
class Palette {
public:
    static const DynamicColor& accent();
    static const DynamicColor& accentHover();
    static const DynamicColor& accentPressed();
    static const DynamicColor& accentWash();
    static const DynamicColor& accentSelection();
    static const DynamicColor& canvas();
    static const DynamicColor& surface();
    static const DynamicColor& well();
    static const DynamicColor& textPrimary();
    static const DynamicColor& textSecondary();
    static const DynamicColor& textTertiary();
    static const DynamicColor& separator();
    static const DynamicColor& stroke();
    static const DynamicColor& success();
    static const DynamicColor& warning();
    static const DynamicColor& warningDeep();
    static const DynamicColor& danger();
    static const DynamicColor& teal();
    static const DynamicColor& indigo();
    static const DynamicColor& accentLight();
    static const DynamicColor& accentMuted();
    static const DynamicColor& accentTint();
    static const DynamicColor& successTint();
    static const DynamicColor& glassFill();
    static const DynamicColor& glassHighlight();
    static const DynamicColor& glassEdge();
    static const DynamicColor& glassShadow();
    static const DynamicColor& controlFill();
    static const DynamicColor& controlFillActive();
    static const DynamicColor& neutralWash();
    static const DynamicColor& track();
    static const DynamicColor& placeholder();
    static const DynamicColor& shimmer();
    static const DynamicColor& focusRing();
    static const DynamicColor& rowHover();
};

} // namespace vantora
