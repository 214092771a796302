#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <qcorotask.h>

#include "model/JSONValue.h"

namespace vantora {

// One tool that assistants can call: its texts, its argument schema and the work it does.
struct MCPTool {
    // How much a tool may change; decides the hints "tools/list" gives assistants.
    enum class Kind { Read, Action, Publish };

    // Runs on the main thread with the call's arguments; throws MCPToolError to refuse.
    using Handler = std::function<QCoro::Task<JSONValue>(JSONValue arguments)>;

    QString name;
    QString title;
    QString description;
    Kind kind = Kind::Read;
    JSONValue inputSchema;
    Handler handler;
};

// "read", "action" or "publish".
QString mcpToolKindText(MCPTool::Kind kind);
// Exactly one of the three texts gives a kind; any other text none.
std::optional<MCPTool::Kind> mcpToolKindFromText(const QString& text);

} // namespace vantora
