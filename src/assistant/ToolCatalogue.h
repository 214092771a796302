#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "assistant/MCPTool.h"

namespace vantora {

class AppDataSource;
class DraftStore;
class PublishLogStore;

// What the tools read and change; all outlive the server.
struct ToolServices {
    AppDataSource& data;
    DraftStore& drafts;
    PublishLogStore& log;
};

// The tool names in the order "tools/list" gives them.
const QStringList& mcpToolOrder();

// The tool of that exact name, with its texts, schema and handler; none for a name this build
// does not serve.
std::optional<MCPTool> mcpToolTable(const QString& name, ToolServices services);

} // namespace vantora
