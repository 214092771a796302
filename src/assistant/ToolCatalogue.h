#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "assistant/MCPTool.h"

namespace vantora {

class AppDataSource;
class ConfirmationTokens;
class PublishCenter;
class DraftStore;
class PublishLogStore;
struct OptionsPresentation;
struct ReviewRequest;

// What the tools read and change; all outlive the server.
struct ToolServices {
    AppDataSource& data;
    DraftStore& drafts;
    PublishLogStore& log;
    // Opens the window's publish review; until it is given, apply_subtitle is not offered.
    std::function<void(const ReviewRequest&)> openReview = {};
    // Shows options in the window; until it is given, present_options is not offered.
    std::function<void(const OptionsPresentation&)> presentOptions = {};
    // Where drafts are published and the assistant's confirmations are kept; until both are
    // given, publish_draft is not offered.
    PublishCenter* publish = nullptr;
    ConfirmationTokens* tokens = nullptr;
};

// The tool names in the order "tools/list" gives them.
const QStringList& mcpToolOrder();

// The tool of that exact name, with its texts, schema and handler; none for a name this build
// does not serve.
std::optional<MCPTool> mcpToolTable(const QString& name, ToolServices services);

} // namespace vantora
