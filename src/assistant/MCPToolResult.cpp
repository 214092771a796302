#include "assistant/MCPToolResult.h"

#include "assistant/MCPSchema.h"

namespace vantora {

std::optional<QByteArray> mcpJsonText(const JSONValue& answer, bool pretty) {
    JsonWriter::Options options;
    options.pretty = pretty;
    options.escapeSlashes = true;
    options.nonFiniteFails = true;
    try {
        return answer.toJson(options);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

QByteArray mcpAnswerText(const JSONValue& answer, bool pretty) {
    return mcpJsonText(answer, pretty).value_or(QByteArrayLiteral("{}"));
}

JSONValue toolResult(const JSONValue& answer, bool isError) {
    const QString text = QString::fromUtf8(mcpAnswerText(answer, true));
    JSONValue::Object result{
        {"content", JSONValue::array({jsonObject({{"type", "text"}, {"text", text}})})},
        {"isError", isError}};
    if (answer.isObject()) {
        result.insert("structuredContent", answer);
    }
    return JSONValue(std::move(result));
}

JSONValue toolDescriptor(const MCPTool& tool) {
    const bool read = tool.kind == MCPTool::Kind::Read;
    const bool publish = tool.kind == MCPTool::Kind::Publish;
    return jsonObject({{"name", tool.name},
                       {"title", tool.title},
                       {"description", tool.description},
                       {"inputSchema", tool.inputSchema},
                       {"annotations", jsonObject({{"readOnlyHint", read},
                                                   {"destructiveHint", publish},
                                                   {"idempotentHint", read},
                                                   {"openWorldHint", publish}})}});
}

} // namespace vantora
