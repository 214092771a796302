#include "assistant/MCPToolResult.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

namespace {

// The pretty text as a JSON string's contents, as the writer would escape it after decoding:
// the text is the writer's own UTF-8, so only its ASCII needs escapes and the rest is copied.
void appendEscaped(QByteArray& out, const QByteArray& text) {
    static const char hex[] = "0123456789abcdef";
    // The characters written as a backslash and a letter, as the writer writes them.
    static constexpr std::pair<char, char> shortEscapes[] = {
        {'"', '"'}, {'\\', '\\'}, {'/', '/'}, {'\n', 'n'},
        {'\t', 't'}, {'\r', 'r'}, {'\b', 'b'}, {'\f', 'f'}};
    const char* run = text.constData();
    const char* const end = run + text.size();
    for (const char* at = run; at != end; ++at) {
        const char c = *at;
        if (c != '"' && c != '\\' && c != '/' && static_cast<unsigned char>(c) >= 0x20) {
            continue;
        }
        out.append(run, at - run);
        run = at + 1;
        const auto* const shortForm =
            std::find_if(std::begin(shortEscapes), std::end(shortEscapes),
                         [c](const std::pair<char, char>& escape) { return escape.first == c; });
        if (shortForm != std::end(shortEscapes)) {
            const char escape[] = {'\\', shortForm->second};
            out.append(escape, sizeof escape);
        } else {
            const char escape[] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xf], hex[c & 0xf]};
            out.append(escape, sizeof escape);
        }
    }
    out.append(run, end - run);
}

// The compact text of the same value: the pretty layout only adds spaces and line breaks
// outside strings, and a string holds neither raw line breaks nor unescaped quotes.
QByteArray compacted(const QByteArray& pretty) {
    QByteArray out;
    out.reserve(pretty.size());
    const char* at = pretty.constData();
    const char* const end = at + pretty.size();
    while (at != end) {
        if (*at == ' ' || *at == '\n') {
            ++at;
            continue;
        }
        const char* run = at;
        if (*at == '"') {
            // To the closing quote, over escaped characters.
            for (++at; at != end && *at != '"'; ++at) {
                if (*at == '\\' && at + 1 != end) {
                    ++at;
                }
            }
            if (at != end) {
                ++at;
            }
        } else {
            while (at != end && *at != ' ' && *at != '\n' && *at != '"') {
                ++at;
            }
        }
        out.append(run, at - run);
    }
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
    out.reserve(text.size() * 11 / 10 + structured.size() + 96);
    out.append("{\"content\":[{\"text\":\"");
    appendEscaped(out, text);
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
