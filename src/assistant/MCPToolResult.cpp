#include "assistant/MCPToolResult.h"

#include <array>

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

// How the writer escapes each ASCII character inside a string: 0 copies it, a letter follows a
// backslash, 'u' gives the \u00XX form.
constexpr std::array<char, 128> escapeTable() {
    std::array<char, 128> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[size_t(c)] = 'u';
    }
    table['"'] = '"';
    table['\\'] = '\\';
    table['/'] = '/';
    table['\n'] = 'n';
    table['\t'] = 't';
    table['\r'] = 'r';
    table['\b'] = 'b';
    table['\f'] = 'f';
    return table;
}

// The pretty text as a JSON string's contents, as the writer would escape it after decoding:
// the text is the writer's own UTF-8, so only its ASCII needs escapes and the rest is copied.
// Sized first and written in place, as the text can be megabytes.
void appendEscaped(QByteArray& out, const QByteArray& text) {
    static constexpr std::array<char, 128> escapes = escapeTable();
    static const char hex[] = "0123456789abcdef";
    const auto escapeOf = [](char c) {
        const auto unit = static_cast<unsigned char>(c);
        return unit < 0x80 ? escapes[unit] : char(0);
    };
    qsizetype length = 0;
    for (const char c : text) {
        const char escape = escapeOf(c);
        length += escape == 0 ? 1 : escape == 'u' ? 6 : 2;
    }
    const qsizetype start = out.size();
    out.resize(start + length);
    char* at = out.data() + start;
    for (const char c : text) {
        const char escape = escapeOf(c);
        if (escape == 0) {
            *at++ = c;
            continue;
        }
        *at++ = '\\';
        *at++ = escape;
        if (escape == 'u') {
            *at++ = '0';
            *at++ = '0';
            *at++ = hex[(c >> 4) & 0xf];
            *at++ = hex[c & 0xf];
        }
    }
}

// The compact text of the same value: the pretty layout only adds spaces and line breaks
// outside strings, and a string holds neither raw line breaks nor unescaped quotes.
QByteArray compacted(const QByteArray& pretty) {
    QByteArray out(pretty.size(), Qt::Uninitialized);
    char* to = out.data();
    bool inString = false;
    bool escaped = false;
    for (const char c : pretty) {
        if (inString) {
            *to++ = c;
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
