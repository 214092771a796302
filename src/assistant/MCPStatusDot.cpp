/*
 * Turns the connected flag into fixed texts, one to be read out and one naming a hue.
 */
#include "assistant/MCPStatusDot.h"

namespace vantora::MCPStatusDot {

QString accessibleLabel(bool connected) {
    return connected ? QStringLiteral("Connected") : QStringLiteral("Not connected");
}

QString hueName(bool connected) {
    return connected ? QStringLiteral("success") : QStringLiteral("neutral");
}

} // namespace vantora::MCPStatusDot
