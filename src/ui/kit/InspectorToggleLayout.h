#pragma once

#include <QKeySequence>
#include <QString>

namespace vantora {

// The toolbar item that shows and hides the inspector column follows the column's width: the
// button sits 8 pixels in from the column's leading edge and the item spans the column.
struct InspectorToggleLayout {
    double lead = 0;
    double trail = 0;
    double total = 0;

    static constexpr double buttonWidth = 44;

    // From the inspector's measured width, 0 when closed or not measured yet.
    static InspectorToggleLayout forInspectorWidth(double inspectorWidth);
    // Whether a content area this wide (beside the sidebar) has room for the inspector.
    static bool fits(double contentWidth);
    // The key that shows and hides the inspector: the menu command is made with it and the
    // toggle's tooltip names it, so the two never disagree.
    static QKeySequence shortcut();
    // The tooltip names the shortcut as this platform writes it.
    static QString toolTip(bool shown, bool fits);
    static QString title(bool shown);

    bool operator==(const InspectorToggleLayout&) const = default;
};

} // namespace vantora
