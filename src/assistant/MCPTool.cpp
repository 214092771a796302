/*
 * Converts tool kinds to text and back, with the spellings held only in the switch.
 */
#include "assistant/MCPTool.h"

namespace vantora {

QString mcpToolKindText(MCPTool::Kind kind) {
    switch (kind) {
    case MCPTool::Kind::Read:
        return QStringLiteral("read");
    case MCPTool::Kind::Action:
        return QStringLiteral("action");
    case MCPTool::Kind::Publish:
        return QStringLiteral("publish");
    }
    return QString();
}

std::optional<MCPTool::Kind> mcpToolKindFromText(const QString& text) {
    // Comparing against mcpToolKindText keeps both directions in step, but a new kind must join
    // this list too.
    for (MCPTool::Kind kind :
         {MCPTool::Kind::Read, MCPTool::Kind::Action, MCPTool::Kind::Publish}) {
        if (mcpToolKindText(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace vantora
