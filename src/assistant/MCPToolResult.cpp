/*
 * Builds the MCP result of a tool's answer, as a JSONValue or directly as text, and describes
 * tools for listing. Both result forms start from the same pretty text, made with one set of
 * writer options. The direct text spells out its keys by hand, so a field added to one form must
 * be added to the other.
 */
#include "assistant/MCPToolResult.h"

#include "assistant/MCPSchema.h"
#include "platform/JsonTextWriter.h"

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

namespace {

// The compact text of the same value: the pretty layout only adds spaces and line breaks
// outside strings, and a string holds neither raw line breaks nor unescaped quotes.
QByteArray compacted(const QByteArray& pretty) {
    // Bytes are only dropped, so the input's size is always enough room.
    QByteArray out(pretty.size(), Qt::Uninitialized);
    char* to = out.data();
    bool inString = false;
    bool escaped = false;
    for (const char c : pretty) {
        if (inString) {
            *to++ = c;
            // The byte after a backslash is used up here, so the quote in \" does not end the
            // string and the spaces after it are kept.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c != ' ' && c != '\n') {
            *to++ = c;
            inString = c == '"';
        }
    }
    out.truncate(to - out.constData());
    return out;
}

} // namespace

std::optional<QByteArray> toolResultText(const JSONValue& answer, bool isError) {
    const std::optional<QByteArray> pretty = mcpJsonText(answer, true);
    // A number JSON cannot carry leaves the text "{}", and no structured content can be written.
    if (!pretty && answer.isObject()) {
        return std::nullopt;
    }
    const QByteArray& text = pretty ? *pretty : QByteArrayLiteral("{}");
    const QByteArray structured = answer.isObject() ? compacted(text) : QByteArray();
    QByteArray out;
    // The fixed pieces come to at most 76 bytes, within the 96; text that needs more than a tenth
    // extra for escapes just makes the buffer grow.
    out.reserve(text.size() * 11 / 10 + structured.size() + 96);
    // Keys are written in sorted order, "content", "isError", "structuredContent", to match what
    // toolResult's value gives.
    out.append("{\"content\":[{\"text\":\"");
    // The pretty text as a JSON string's contents, as the writer would escape it after decoding.
    JsonTextWriter::appendEscapedUtf8(out, text, true);
    out.append("\",\"type\":\"text\"}],\"isError\":");
    out.append(isError ? "true" : "false");
    if (answer.isObject()) {
        out.append(",\"structuredContent\":");
        out.append(structured);
    }
    out.append('}');
    return out;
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
    // Read sets the read-only and idempotent hints, Publish the destructive and open-world ones,
    // and Action leaves all four false.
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
