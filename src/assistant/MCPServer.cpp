/*
 * Turns one line of JSON-RPC text into at most one reply line. handle() parses and checks the
 * request, then takes one of two paths: the two tool methods yield finished JSON text that is set
 * into the reply as it is, while other methods go through dispatch() and are encoded afterwards.
 * Tools and prompts each sit in a map for lookup, beside a list that keeps their order. The
 * written catalogue is held both here and in the object shared with connection threads, and
 * registering a tool empties both.
 */
#include "assistant/MCPServer.h"

#include <exception>
#include <utility>

#include "assistant/MCPQuickAnswer.h"
#include "assistant/MCPSchema.h"
#include "assistant/MCPToolError.h"
#include "assistant/MCPToolResult.h"

namespace vantora {

namespace {

constexpr int parseErrorCode = -32700;
constexpr int invalidRequestCode = -32600;
constexpr int methodNotFoundCode = -32601;
constexpr int invalidParamsCode = -32602;
constexpr int internalErrorCode = -32603;

// The sentence a failure carries, for assistants to read.
QString describeFailure(const std::exception_ptr& failure) {
    // Rethrowing is the way to get at the type behind an exception_ptr. Only errors derived from
    // std::exception keep their own text.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

// The member `name` of params when params is an object and it is a string.
std::optional<QString> nameIn(const JSONValue& params) {
    const JSONValue name = params.asObject().value(QStringLiteral("name"));
    if (!params.isObject() || !name.isString()) {
        return std::nullopt;
    }
    return name.asString();
}

// The reply around an already written result, its keys in the order the writer sorts them;
// "{}" when the result could not be written.
QByteArray successReplyText(const JSONValue& id, const QByteArray& result) {
    // The result is pasted in unchecked, so it must be one complete JSON value. With id 7 and the
    // result {"tools":[]} the line is {"id":7,"jsonrpc":"2.0","result":{"tools":[]}}.
    return "{\"id\":" + mcpAnswerText(id, false) + ",\"jsonrpc\":\"2.0\",\"result\":" +
           result + '}';
}

} // namespace

// The first entry is the one offered to a client that asks for a version not listed, so the order
// matters.
const QStringList MCPServer::supportedProtocolVersions = {
    QStringLiteral("2025-06-18"), QStringLiteral("2025-03-26"), QStringLiteral("2024-11-05")};

const QString MCPServer::instructions = QStringLiteral(
    "Vantora judges App Store keywords for the user's apps and keeps their plans on this computer. Read "
    "tools return local data. To write metadata, generate options with the generate_metadata "
    "prompt, save the one the user picks with propose_plan_draft, and only call publish_draft "
    "when the user asks to publish. publish_draft writes only to the version being prepared, "
    "never to the live version, and never submits for review.");

// The shared object is made once and later only updated, so a connection that already holds it
// sees each change of the catalogue.
MCPServer::MCPServer(QString version)
    : m_quickAnswer(std::make_shared<MCPQuickAnswer>())
    , m_version(std::move(version)) {}

// Registering a name again replaces the tool but keeps its place in the order.
void MCPServer::registerTool(MCPTool tool) {
    // Copied before the tool is moved from below.
    const QString name = tool.name;
    if (!m_tools.contains(name)) {
        m_toolOrder.append(name);
    }
    m_tools.insert(name, std::move(tool));
    // Both copies of the catalogue go together; if only this one went, connection threads would
    // keep answering with the old list.
    m_toolsListText.reset();
    m_quickAnswer->setCatalogue(std::nullopt);
}

void MCPServer::setDamageCheck(std::function<QString()> check) {
    m_damageCheck = std::move(check);
}

// Follows the same rule for repeated names as registerTool(). The prompt list is built anew for
// each request, so there is no written copy to drop.
void MCPServer::registerPrompt(MCPPrompt prompt) {
    const QString name = prompt.name;
    if (!m_prompts.contains(name)) {
        m_promptOrder.append(name);
    }
    m_prompts.insert(name, std::move(prompt));
}

// The line is taken by value because a coroutine keeps its parameters in its own frame, where they
// outlast a suspension; a reference could dangle.
QCoro::Task<std::optional<QByteArray>> MCPServer::handle(QString line) {
    JSONValue request;
    try {
        request = JSONValue::fromJson(line.toUtf8());
    } catch (const std::exception&) {
        co_return encodeReply(rpcError(JSONValue(), parseErrorCode, QStringLiteral("Parse error")));
    }
    // Valid JSON of another kind ends here. An array is refused as a whole, even when its elements
    // are requests.
    if (!request.isObject()) {
        co_return encodeReply(
            rpcError(JSONValue(), invalidRequestCode, QStringLiteral("Invalid request")));
    }

    const JSONValue::Object& members = request.asObject();
    const JSONValue id = members.value(QStringLiteral("id"));
    if (!isAllowedId(id)) {
        co_return encodeReply(
            rpcError(JSONValue(), invalidRequestCode, QStringLiteral("Invalid request")));
    }
    // Checked before the notification test, so a message with neither an id nor a string method
    // still gets an error reply, with a null id.
    const JSONValue method = members.value(QStringLiteral("method"));
    if (!method.isString()) {
        co_return encodeReply(rpcError(id, invalidRequestCode, QStringLiteral("Invalid request")));
    }
    // Notifications are accepted silently and never run.
    if (id.isNull()) {
        co_return std::nullopt;
    }
    // Missing params count as an empty object; params of another kind are passed on as they came.
    const JSONValue params =
        members.value(QStringLiteral("params"), JSONValue(JSONValue::Object()));

    JSONValue failure;
    try {
        std::optional<QByteArray> result;
        // The two tool methods are caught here because they already produce text; dispatch() would
        // have to turn that text into a value, only for it to be written again.
        if (method.asString() == QLatin1String("tools/list")) {
            result = toolsListText();
        } else if (method.asString() == QLatin1String("tools/call")) {
            // Written straight to text: a tool's answer can be megabytes.
            result = co_await callTool(params);
        } else {
            const JSONValue answer = co_await dispatch(method.asString(), params);
            result = mcpJsonText(answer, false);
        }
        if (!result) {
            // An answer JSON cannot carry (a NaN, say) still gets an answer the client can match
            // to its request, never an empty object it would wait past.
            throw RPCError{internalErrorCode,
                           QStringLiteral("The answer could not be written as JSON.")};
        }
        co_return successReplyText(id, *result);
    } catch (const RPCError& error) {
        // RPCError does not derive from std::exception, so it needs its own handler:
        // describeFailure() would reduce it to the general sentence and its code would be lost.
        failure = rpcError(id, error.code, error.message);
    } catch (...) {
        failure = rpcError(id, internalErrorCode, describeFailure(std::current_exception()));
    }
    co_return encodeReply(failure);
}

QCoro::Task<JSONValue> MCPServer::dispatch(QString method, JSONValue params) {
    if (method == QLatin1String("initialize")) {
        co_return initializeResult(params);
    }
    if (method == QLatin1String("ping")) {
        co_return JSONValue(JSONValue::Object());
    }
    // handle() answers this method and "tools/call" itself, so these two branches serve those who
    // call dispatch() directly.
    if (method == QLatin1String("tools/list")) {
        co_return toolsList();
    }
    if (method == QLatin1String("tools/call")) {
        const std::optional<QByteArray> text = co_await callTool(std::move(params));
        if (!text) {
            throw RPCError{internalErrorCode,
                           QStringLiteral("The answer could not be written as JSON.")};
        }
        // Parsed back from the text, so a direct caller gets the same result that handle() would
        // send.
        co_return JSONValue::fromJson(*text);
    }
    if (method == QLatin1String("prompts/list")) {
        co_return promptsList();
    }
    if (method == QLatin1String("prompts/get")) {
        co_return getPrompt(params);
    }
    throw RPCError{methodNotFoundCode, QStringLiteral("Method not found: ") + method};
}

bool MCPServer::isAllowedId(const JSONValue& id) {
    return id.isString() || id.isNumber() || id.isNull();
}

JSONValue MCPServer::rpcError(const JSONValue& id, int code, const QString& message) {
    return jsonObject({{"jsonrpc", "2.0"},
                       {"id", id},
                       {"error", jsonObject({{"code", code}, {"message", message}})}});
}

QByteArray MCPServer::encodeReply(const JSONValue& reply) {
    return mcpAnswerText(reply, false);
}

// A listed version is echoed: "2025-03-26" gets "2025-03-26" back. An unlisted version, a value
// that is not a string or none at all gets "2025-06-18", and it is left to the client whether to
// go on.
JSONValue MCPServer::initializeResult(const JSONValue& params) const {
    const JSONValue requested = params.asObject().value(QStringLiteral("protocolVersion"));
    QString version = supportedProtocolVersions.first();
    if (params.isObject() && requested.isString() &&
        supportedProtocolVersions.contains(requested.asString())) {
        version = requested.asString();
    }
    // Tells clients that no notice follows when a list changes, so they must ask again to learn of
    // it.
    const JSONValue unchanging = jsonObject({{"listChanged", false}});
    return jsonObject(
        {{"protocolVersion", version},
         {"capabilities", jsonObject({{"tools", unchanging}, {"prompts", unchanging}})},
         {"serverInfo",
          jsonObject({{"name", "vantora"}, {"title", "Vantora"}, {"version", m_version}})},
         {"instructions", instructions}});
}

JSONValue MCPServer::toolsList() const {
    JSONValue::Array tools;
    // Walks the order list because the map would give the tools sorted by name instead of as
    // registered.
    for (const QString& name : m_toolOrder) {
        if (m_tools.contains(name)) {
            tools.append(toolDescriptor(m_tools.value(name)));
        }
    }
    return jsonObject({{"tools", JSONValue(std::move(tools))}});
}

// The reference points into m_toolsListText and ends with the next registerTool(), so a caller
// that may suspend takes a copy, as handle() does.
const QByteArray& MCPServer::toolsListText() {
    // Schemas are built by the program, so the catalogue always has a text.
    if (!m_toolsListText) {
        m_toolsListText = mcpAnswerText(toolsList(), false);
        // Connection threads get the text at the same moment it is cached here, which keeps their
        // answers equal to the server's.
        m_quickAnswer->setCatalogue(m_toolsListText);
    }
    return *m_toolsListText;
}

std::shared_ptr<const MCPQuickAnswer> MCPServer::quickAnswer() {
    // Fills the shared object before it is given out. After a later registration it stays empty
    // until the next "tools/list" passes through handle() or this method is called again.
    toolsListText();
    return m_quickAnswer;
}

// An unknown tool is a JSON-RPC error, but a tool that fails still gives a normal result, marked
// as an error, so the assistant can read what went wrong.
QCoro::Task<std::optional<QByteArray>> MCPServer::callTool(JSONValue params) {
    const std::optional<QString> name = nameIn(params);
    if (!name || !m_tools.contains(*name)) {
        // A missing name, or one that is not a string, reads "Unknown tool: none".
        throw RPCError{invalidParamsCode, QStringLiteral("Unknown tool: ") + name.value_or("none")};
    }
    // A copy, so that the handler outlives its own suspended call whatever happens to the map.
    const MCPTool::Handler handler = m_tools.value(*name).handler;
    const JSONValue arguments =
        params.asObject().value(QStringLiteral("arguments"), JSONValue(JSONValue::Object()));
    JSONValue answer;
    bool isError = false;
    try {
        answer = co_await handler(arguments);
    } catch (const MCPToolError& error) {
        // Caught ahead of the general handler because this type can carry details beside its
        // message; "details" is left out when there are none.
        JSONValue::Object payload{{"error", error.message()}};
        if (error.details()) {
            payload.insert("details", *error.details());
        }
        answer = JSONValue(std::move(payload));
        isError = true;
    } catch (...) {
        // Takes in an RPCError thrown by a handler too, so it becomes a failed tool result and not
        // an error reply.
        answer = jsonObject({{"error", describeFailure(std::current_exception())}});
        isError = true;
    }
    // Runs after a failed tool as well, so a damage sentence outranks the tool's own error.
    // Whatever the tool has already changed stays changed.
    if (m_damageCheck) {
        if (const QString damage = m_damageCheck(); !damage.isEmpty()) {
            co_return toolResultText(
                jsonObject({{"error", QStringLiteral("Vantora could not read all of its "
                                                     "database: %1.")
                                          .arg(damage)}}),
                true);
        }
    }
    co_return toolResultText(answer, isError);
}

JSONValue MCPServer::promptsList() const {
    JSONValue::Array prompts;
    for (const QString& name : m_promptOrder) {
        if (!m_prompts.contains(name)) {
            continue;
        }
        const MCPPrompt prompt = m_prompts.value(name);
        JSONValue::Array arguments;
        for (const MCPPrompt::Argument& argument : prompt.arguments) {
            arguments.append(jsonObject({{"name", argument.name},
                                         {"description", argument.description},
                                         {"required", argument.required}}));
        }
        prompts.append(jsonObject({{"name", prompt.name},
                                   {"title", prompt.title},
                                   {"description", prompt.description},
                                   {"arguments", JSONValue(std::move(arguments))}}));
    }
    return jsonObject({{"prompts", JSONValue(std::move(prompts))}});
}

// The flag "required" is only advertised by promptsList() and not tested here; refusing a missing
// argument is up to the prompt's render function.
JSONValue MCPServer::getPrompt(const JSONValue& params) const {
    const std::optional<QString> name = nameIn(params);
    if (!name || !m_prompts.contains(*name)) {
        throw RPCError{invalidParamsCode,
                       QStringLiteral("Unknown prompt: ") + name.value_or("none")};
    }
    const MCPPrompt prompt = m_prompts.value(*name);
    QMap<QString, QString> arguments;
    const JSONValue given = params.asObject().value(QStringLiteral("arguments"));
    for (auto it = given.asObject().begin(); it != given.asObject().end(); ++it) {
        // Values of other kinds are dropped silently: {"app": "x", "count": 3} reaches render with
        // "app" alone.
        if (it.value().isString()) {
            arguments.insert(it.key(), it.value().asString());
        }
    }
    QString text;
    try {
        text = prompt.render(arguments);
    } catch (...) {
        // Any error from render counts as bad arguments, so the client sees -32602 with its text
        // rather than an internal error.
        throw RPCError{invalidParamsCode, describeFailure(std::current_exception())};
    }
    const JSONValue message =
        jsonObject({{"role", "user"}, {"content", jsonObject({{"type", "text"}, {"text", text}})}});
    return jsonObject(
        {{"description", prompt.description}, {"messages", JSONValue::array({message})}});
}

} // namespace vantora
