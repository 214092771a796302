#pragma once

#include <optional>

#include "model/JSONValue.h"
#include "platform/Error.h"

namespace vantora {

// A tool's refusal: the message reaches the assistant, with structured details when given.
class MCPToolError : public Error {
public:
    explicit MCPToolError(QString message, std::optional<JSONValue> details = std::nullopt);

    const std::optional<JSONValue>& details() const { return m_details; }

private:
    std::optional<JSONValue> m_details;
};

} // namespace vantora
