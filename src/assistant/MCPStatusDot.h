#pragma once

#include <QString>

namespace vantora {

// The dot beside an assistant connection: a filled circle in the success hue while an assistant
// is connected and in the neutral hue otherwise. What it says and shows, apart from any widget.
namespace MCPStatusDot {

// Points across the circle.
inline constexpr int diameter = 6;

// "Connected" or "Not connected", for assistive technologies.
QString accessibleLabel(bool connected);
// "success" or "neutral": the name of the hue the circle is filled with.
QString hueName(bool connected);

} // namespace MCPStatusDot

} // namespace vantora
