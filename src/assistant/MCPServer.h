#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "assistant/MCPPrompt.h"
#include "assistant/MCPTool.h"
#include "model/JSONValue.h"

namespace vantora {

class MCPQuickAnswer;

// Answers assistants' JSON-RPC 2.0 requests, one line in and at most one line out, from a fixed
// registry of tools and prompts. Lives on the main thread; knows nothing of sockets.
class MCPServer {
public:
    // A refused request; becomes a JSON-RPC error reply with this code and message.
    struct RPCError {
        int code = 0;
        QString message;
    };

    static const QStringList supportedProtocolVersions;
    static const QString instructions;

    explicit MCPServer(QString version);

    // The registry is filled once while the program is built and rarely changes afterwards.
    void registerTool(MCPTool tool);
    void registerPrompt(MCPPrompt prompt);
    // Asked after each tool has run: a sentence it gives (the store was found damaged) is the
    // tool's answer instead, as a read of a damaged store answers with what memory held and
    // may lack what the damaged part keeps.
    void setDamageCheck(std::function<QString()> check);

    // One trimmed, non-empty request line to its reply line (UTF-8, without its newline), or
    // none for a notification. Every failure becomes an error reply. Replies stay bytes: the
    // catalogue, the largest and most asked-for answer, goes from its cache to the socket
    // without being decoded and encoded again.
    QCoro::Task<std::optional<QByteArray>> handle(QString line);
    // The result of one method; throws RPCError, or any error for -32603.
    QCoro::Task<JSONValue> dispatch(QString method, JSONValue params);

    // The answers a connection may give on its own thread, kept up to date with the registry;
    // they are exactly those handle() would give.
    std::shared_ptr<const MCPQuickAnswer> quickAnswer();

    static JSONValue rpcError(const JSONValue& id, int code, const QString& message);
    // Whether a request's id is of a kind JSON-RPC allows: a string, a number, or null (or
    // none) for a notification. An object, a list or a truth value is refused with a null id.
    static bool isAllowedId(const JSONValue& id);
    // Compact, sorted and with "/" escaped; "{}" when the reply cannot be written as JSON.
    static QByteArray encodeReply(const JSONValue& reply);

private:
    JSONValue initializeResult(const JSONValue& params) const;
    JSONValue toolsList() const;
    // The written "tools/list" result, built once per state of the registry: the catalogue is
    // the largest and most asked-for answer.
    const QByteArray& toolsListText();
    // The tool's result as compact text; none when it holds a number JSON cannot carry.
    QCoro::Task<std::optional<QByteArray>> callTool(JSONValue params);
    JSONValue promptsList() const;
    JSONValue getPrompt(const JSONValue& params) const;

    QMap<QString, MCPTool> m_tools;
    QStringList m_toolOrder;
    std::optional<QByteArray> m_toolsListText;
    std::shared_ptr<MCPQuickAnswer> m_quickAnswer;
    QMap<QString, MCPPrompt> m_prompts;
    QStringList m_promptOrder;
    QString m_version;
    std::function<QString()> m_damageCheck;
};

} // namespace vantora
