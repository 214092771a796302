#include "assistant/MCPQuickAnswer.h"

#include <exception>
#include <utility>

#include <QUtf8StringView>

#include "assistant/MCPToolResult.h"
#include "model/JSONValue.h"

namespace vantora {

void MCPQuickAnswer::setCatalogue(std::optional<QByteArray> text) {
    std::lock_guard guard(m_lock);
    m_catalogue = std::move(text);
}

std::optional<QByteArrayList> MCPQuickAnswer::answer(QByteArrayView line) const {
    // The method's name written without escapes is the common case; any other spelling, and
    // any line that is not valid UTF-8, is left to the server, which reads the line as decoded
    // text.
    if (!line.startsWith('{') || !line.contains(QByteArrayView("\"tools/list\"")) ||
        !QUtf8StringView(line.data(), line.size()).isValidUtf8()) {
        return std::nullopt;
    }
    QByteArray catalogue;
    {
        std::lock_guard guard(m_lock);
        if (!m_catalogue) {
            return std::nullopt;
        }
        // Shares the written bytes; nothing is copied.
        catalogue = *m_catalogue;
    }
    JSONValue request;
    try {
        request = JSONValue::fromJson(line.toByteArray());
    } catch (const std::exception&) {
        // Not JSON: the server answers the parse error.
        return std::nullopt;
    }
    const JSONValue::Object& members = request.asObject();
    const JSONValue id = members.value(QStringLiteral("id"));
    const JSONValue method = members.value(QStringLiteral("method"));
    // A notification gets no reply; another method, or an id of a kind JSON-RPC does not
    // allow, needs the server.
    if (!request.isObject() || !method.isString() ||
        method.asString() != QLatin1String("tools/list") || !(id.isString() || id.isNumber())) {
        return std::nullopt;
    }
    // The keys in the order the writer sorts them, as the server writes every reply.
    return QByteArrayList{"{\"id\":" + mcpAnswerText(id, false) + ",\"jsonrpc\":\"2.0\",\"result\":",
                          std::move(catalogue), QByteArrayLiteral("}")};
}

} // namespace vantora
