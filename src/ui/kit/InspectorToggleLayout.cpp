/*
 * Works out the toggle's measures and wording from plain arguments, with no widget involved.
 */
#include "ui/kit/InspectorToggleLayout.h"

#include <algorithm>
#include <cmath>

namespace vantora {

InspectorToggleLayout InspectorToggleLayout::forInspectorWidth(double inspectorWidth) {
    // A NaN, infinite or negative width counts as 0, which gives lead 0, trail 0 and total 44.
    const double width = std::isfinite(inspectorWidth) ? std::max(0.0, inspectorWidth) : 0.0;
    InspectorToggleLayout layout;
    layout.lead = std::min(width, 8.0);
    // A width of 300 gives lead 8, trail 240 and total 292; at 20 the trail stops at 0 and the
    // total is 52.
    layout.trail = std::max(0.0, width - 8 - layout.lead - buttonWidth);
    layout.total = layout.lead + buttonWidth + layout.trail;
    return layout;
}

bool InspectorToggleLayout::fits(double contentWidth) {
    // True from 930 up; a NaN width compares false.
    return contentWidth - 370 >= 560;
}

QString InspectorToggleLayout::toolTip(bool shown, bool fits) {
    if (!fits) {
        return QStringLiteral("Make the window wider to show the inspector");
    }
    const QString keys = shortcut().toString(QKeySequence::NativeText);
    return (shown ? QStringLiteral("Hide the inspector (") : QStringLiteral("Show the inspector ("))
        + keys + QLatin1Char(')');
}

QKeySequence InspectorToggleLayout::shortcut() {
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I);
}

QString InspectorToggleLayout::title(bool shown) {
    return shown ? QStringLiteral("Hide Inspector") : QStringLiteral("Show Inspector");
}

} // namespace vantora
