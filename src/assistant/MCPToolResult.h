#pragma once

#include <optional>

#include <QByteArray>

#include "assistant/MCPTool.h"
#include "model/JSONValue.h"

namespace vantora {

// The MCP tool result of an answer: its pretty JSON text, the error flag and, for an object,
// the answer itself as structured content.
JSONValue toolResult(const JSONValue& answer, bool isError);

// The compact text of toolResult's value, byte for byte, written without building it: a large
// answer is written once, then escaped into the text and compacted into the structured
// content. None when the structured content holds a number JSON cannot carry.
std::optional<QByteArray> toolResultText(const JSONValue& answer, bool isError);

// A tool's entry in "tools/list", with the hints its kind gives.
JSONValue toolDescriptor(const MCPTool& tool);

// The answer as assistants read it: sorted keys, "/" escaped; "{}" when it holds a number that
// JSON cannot carry.
QByteArray mcpAnswerText(const JSONValue& answer, bool pretty);
// The same text, or none for a number that JSON cannot carry.
std::optional<QByteArray> mcpJsonText(const JSONValue& answer, bool pretty);

} // namespace vantora
