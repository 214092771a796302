// Request lines from an assistant, handled by the MCP server with a tool and a prompt that
// take arguments of each kind.
#include <QEventLoop>

#include "FuzzInput.h"
#include "assistant/MCPQuickAnswer.h"
#include "assistant/MCPSchema.h"
#include "assistant/MCPServer.h"
#include "platform/JsonDecode.h"

using namespace vantora;

namespace {

// The arguments are taken by value, so the coroutine's frame owns them and does not depend on the
// caller's copy.
QCoro::Task<JSONValue> echo(JSONValue arguments) {
    co_return arguments;
}

// A missing "app" gives an empty string, since value() falls back to a default one.
QString render(const QMap<QString, QString>& arguments) {
    return arguments.value(QStringLiteral("app"));
}

// Made at the first call and kept for the whole process, so the tool and prompt are registered
// once and later inputs meet the same server.
MCPServer& server() {
    static MCPServer* server = [] {
        auto* made = new MCPServer(QStringLiteral("1.0.0"));
        made->registerTool(MCPTool{
            QStringLiteral("echo"), QStringLiteral("Echo"), QStringLiteral("Answers its arguments"),
            MCPTool::Kind::Read,
            objectSchema({{QStringLiteral("app"), stringSchema(QStringLiteral("An app"))},
                          {QStringLiteral("limit"),
                           integerSchema(QStringLiteral("How many"), 1, 50)},
                          {QStringLiteral("all"), booleanSchema(QStringLiteral("Everything"))},
                          {QStringLiteral("words"), arraySchema(QStringLiteral("Words"))},
                          {QStringLiteral("mode"),
                           stringSchema(QStringLiteral("How"),
                                        QStringList{QStringLiteral("a"), QStringLiteral("b")})}},
                         {QStringLiteral("app")}),
            echo});
        made->registerPrompt(MCPPrompt{QStringLiteral("suggest"),
                                       QStringLiteral("Suggest"),
                                       QStringLiteral("Writes a suggestion"),
                                       {{QStringLiteral("app"), QStringLiteral("The app"), true}},
                                       render});
        return made;
    }();
    return *server;
}

// Carries the result of a coroutine out to plain code. The pointers lead to the caller's locals,
// so the caller must not return before done is set.
QCoro::Task<void> settle(QCoro::Task<std::optional<QByteArray>> task,
                         std::optional<QByteArray>* reply, bool* done, QEventLoop* loop) {
    *reply = co_await std::move(task);
    *done = true;
    loop->quit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The application object has to exist before the event loop below runs.
    fuzz::ensureApplication();
    const QString line = QString::fromUtf8(fuzz::bytes(data, size)).trimmed();
    // A line break left after trimming would make this more than one request, so such input is
    // skipped, as is blank input.
    if (line.isEmpty() || line.contains(u'\n'))
        return 0;
    QEventLoop loop;
    std::optional<QByteArray> reply;
    bool done = false;
    auto handling = server().handle(line);
    auto settling = settle(std::move(handling), &reply, &done, &loop);
    // A QCoro task starts running at once, so the answer may already be there. The quit() has then
    // come before exec(), where it has no effect, and entering the loop would wait for good.
    if (!done)
        loop.exec();
    // The server may give no reply, and that passes; only a reply that exists is checked for its
    // form.
    if (reply) {
        // Every answer is one line of JSON, whatever came in.
        if (reply->contains('\n'))
            qFatal("a reply spans lines");
        try {
            (void)parseJsonObject(*reply);
        } catch (const Error& error) {
            qFatal("a reply is not a JSON object: %s", error.what());
        }
    }
    // What a connection answers on its own thread is exactly what the server would.
    const QByteArray bytes = line.toUtf8();
    // The bytes are encoded again from the decoded line, so both sides answer the same text even
    // where invalid UTF-8 was replaced: a lone 0xFF reaches both as U+FFFD. No quick answer means
    // nothing to compare, but a quick answer where the server gave none is a failure. Its pieces
    // are joined without a separator before the comparison.
    if (const std::optional<QByteArrayList> quick = server().quickAnswer()->answer(bytes)) {
        if (!reply || quick->join() != *reply)
            qFatal("the quick answer differs from the server's");
    }
    return 0;
}
