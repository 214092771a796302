/*
 * Passes the message to the base Error and keeps the details here.
 */
#include "assistant/MCPToolError.h"

#include <utility>

namespace vantora {

MCPToolError::MCPToolError(QString message, std::optional<JSONValue> details)
    : Error(std::move(message))
    , m_details(std::move(details)) {}

} // namespace vantora
