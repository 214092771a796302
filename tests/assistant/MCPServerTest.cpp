/*
 * MCPServer is given single JSON-RPC lines, and its replies are compared to the byte or decoded
 * and looked into. The fixture registers small tools and prompts that echo, throw or return values
 * JSON cannot hold; a line goes through send, which runs the server's task to its end, and
 * sendDecoded parses what send returns. Registration order and count are shared by several tests.
 * Separate tests hold the schema builders, the direct writing of tool results and the tool kind
 * texts to exact output. The last test lets a tool read a damaged store file and checks that the
 * server goes on answering.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "assistant/MCPQuickAnswer.h"
#include "assistant/MCPSchema.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPToolError.h"
#include "assistant/MCPToolResult.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/RunTask.h"
#include "support/StoreDamage.h"

using namespace vantora;

namespace {

// Whatever comes in goes out, so a test can see exactly which arguments the server passed on. The
// store test also uses it to wrap a ready value in a task.
QCoro::Task<JSONValue> echoArguments(JSONValue arguments) {
    co_return arguments;
}

// The co_return after the throw is never reached, but it makes this function a coroutine, so the
// exception is kept in the returned task and surfaces when the task is awaited. Without it the
// throw would leave the plain call.
QCoro::Task<JSONValue> refuseWithDetails(JSONValue) {
    throw MCPToolError("No such app: a/b", jsonObject({{"status_code", "app_not_found"}}));
    co_return JSONValue();
}

// Details that are null differ from no details: the error result must still carry a "details"
// member holding null, while failPlainly's result has none.
QCoro::Task<JSONValue> refuseWithNullDetails(JSONValue) {
    throw MCPToolError("Refused", JSONValue());
    co_return JSONValue();
}

QCoro::Task<JSONValue> failPlainly(JSONValue) {
    throw std::runtime_error("disk on fire");
    co_return JSONValue();
}

// JSON has no form for not-a-number, so the tool itself succeeds and the failure comes later, when
// the reply is written.
QCoro::Task<JSONValue> answerNotANumber(JSONValue) {
    co_return jsonObject({{"score", std::nan("")}});
}

QCoro::Task<JSONValue> answerList(JSONValue) {
    co_return JSONValue::array({1, "a/b"});
}

// Title and description are derived from the name, so "late" is described as "late does things";
// the catalogue tests rely on that wording.
MCPTool makeTool(const QString& name, MCPTool::Kind kind, MCPTool::Handler handler) {
    return MCPTool{name, name + " title",      name + " does things",
                   kind, objectSchema({}, {}), std::move(handler)};
}

// QMap walks its keys in sorted order, so the text does not depend on the order in which a client
// sent the arguments.
QString renderArguments(const QMap<QString, QString>& arguments) {
    QStringList parts;
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        parts.append(it.key() + "=" + it.value());
    }
    return parts.join(",");
}

QString refuseToRender(const QMap<QString, QString>&) {
    throw Error("Pick an app first.");
}

// The order of registration matters: tests expect six tools in this order and pick them by
// position, 0 for Read, 1 for Action and 3 for Publish. A new tool here changes those counts and
// may shift the positions.
class MCPServerTest : public ::testing::Test {
protected:
    MCPServerTest()
        : server("1.2.3") {
        server.registerTool(makeTool("echo", MCPTool::Kind::Read, echoArguments));
        server.registerTool(makeTool("refuse", MCPTool::Kind::Action, refuseWithDetails));
        server.registerTool(makeTool("refuse_null", MCPTool::Kind::Action, refuseWithNullDetails));
        server.registerTool(makeTool("fail", MCPTool::Kind::Publish, failPlainly));
        server.registerTool(makeTool("nan", MCPTool::Kind::Read, answerNotANumber));
        server.registerTool(makeTool("list", MCPTool::Kind::Read, answerList));
        server.registerPrompt(MCPPrompt{"suggest_subtitle",
                                        "Suggest a subtitle",
                                        "Writes subtitles",
                                        {{"app", "The app", true}, {"storefront", "Where", false}},
                                        renderArguments});
        server.registerPrompt(MCPPrompt{"broken", "Broken", "Never renders", {}, refuseToRender});
    }

    // The reply as text; the server answers UTF-8 bytes.
    std::optional<QString> send(const QString& line) {
        // An empty optional means that the server sends nothing, as for a notification; it is not
        // a failure.
        const std::optional<QByteArray> reply = test::runTask(server.handle(line));
        return reply ? std::optional<QString>(QString::fromUtf8(*reply)) : std::nullopt;
    }

    // The reply decoded, for checks that look at one member.
    JSONValue sendDecoded(const QString& line) {
        const std::optional<QString> reply = send(line);
        // EXPECT does not stop the test, so a missing reply is decoded as JSON null below and the
        // failure is reported with the line that caused it.
        EXPECT_TRUE(reply.has_value()) << line.toStdString();
        return JSONValue::fromJson(reply.value_or("null").toUtf8());
    }

    MCPServer server;
};

TEST_F(MCPServerTest, AnswersEnvelopesByteForByte) {
    struct Case {
        const char* request;
        const char* reply;
    };
    // Text that does not parse gives -32700 and parsed text that is no request gives -32600, which
    // includes arrays, so batches are refused. A usable id is echoed even when the method is bad:
    // "a/1" comes back as "a\/1", since slashes are escaped and keys sorted. Method names are
    // matched with case, and the "jsonrpc" member sent is not checked. A missing or non-string
    // tool or prompt name is reported as "none". A prompt that throws becomes a -32602 error,
    // unlike a tool that throws, which gives an error result.
    const Case cases[] = {
        {"not json",
         R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
        {R"({"id":1,"method":"ping"} trailing)",
         R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
        {R"([{"id":1,"method":"ping"}])",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":null,"jsonrpc":"2.0"})"},
        {"42",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":null,"jsonrpc":"2.0"})"},
        {R"({"id":"a/1","method":7})",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":"a\/1","jsonrpc":"2.0"})"},
        {R"({"method":7})",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":null,"jsonrpc":"2.0"})"},
        // JSON-RPC allows a string, a number or null as an id; any other kind is not echoed.
        {R"({"id":{"a":1},"method":"ping"})",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":null,"jsonrpc":"2.0"})"},
        {R"({"id":[1],"method":"tools/list"})",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":null,"jsonrpc":"2.0"})"},
        {R"({"id":true,"method":7})",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":null,"jsonrpc":"2.0"})"},
        {R"({"id":5,"method":"ping"})", R"({"id":5,"jsonrpc":"2.0","result":{}})"},
        {R"({"id":"x","jsonrpc":"1.0","method":"ping","params":[1]})",
         R"({"id":"x","jsonrpc":"2.0","result":{}})"},
        {R"({"id":2,"method":"Tools/List"})",
         R"({"error":{"code":-32601,"message":"Method not found: Tools\/List"},"id":2,"jsonrpc":"2.0"})"},
        {R"({"id":3,"method":"resources/list"})",
         R"({"error":{"code":-32601,"message":"Method not found: resources\/list"},"id":3,"jsonrpc":"2.0"})"},
        {R"({"id":4,"method":"tools/call","params":{"name":"nope"}})",
         R"({"error":{"code":-32602,"message":"Unknown tool: nope"},"id":4,"jsonrpc":"2.0"})"},
        {R"({"id":4,"method":"tools/call"})",
         R"({"error":{"code":-32602,"message":"Unknown tool: none"},"id":4,"jsonrpc":"2.0"})"},
        {R"({"id":4,"method":"tools/call","params":{"name":12}})",
         R"({"error":{"code":-32602,"message":"Unknown tool: none"},"id":4,"jsonrpc":"2.0"})"},
        {R"({"id":6,"method":"prompts/get","params":{}})",
         R"({"error":{"code":-32602,"message":"Unknown prompt: none"},"id":6,"jsonrpc":"2.0"})"},
        {R"({"id":6,"method":"prompts/get","params":{"name":"broken"}})",
         R"({"error":{"code":-32602,"message":"Pick an app first."},"id":6,"jsonrpc":"2.0"})"},
        {R"({"id":7,"method":"tools/call","params":{"name":"nan"}})",
         R"({"error":{"code":-32603,"message":"The answer could not be written as JSON."},"id":7,"jsonrpc":"2.0"})"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> reply = send(QString::fromUtf8(c.request));
        // The reply is dereferenced on the next line, so a missing one has to end the test here.
        ASSERT_TRUE(reply.has_value()) << c.request;
        EXPECT_EQ(reply->toStdString(), c.reply) << c.request;
    }
}

TEST_F(MCPServerTest, LeavesNotificationsUnanswered) {
    // A null id counts as no id, so a valid request carrying it is a notification. Even a known
    // method or a throwing tool then stays silent, whereas a malformed message such as
    // {"method":7} is still answered, with a null id.
    for (const char* line : {R"({"method":"ping"})", R"({"id":null,"method":"ping"})",
                             R"({"method":"notifications/initialized"})",
                             R"({"method":"tools/call","params":{"name":"fail"}})"}) {
        EXPECT_FALSE(send(line).has_value()) << line;
    }
}

TEST_F(MCPServerTest, ChoosesTheProtocolVersion) {
    struct Case {
        const char* params;
        const char* chosen;
    };
    // A protocol version the server knows is agreed to as asked. An unknown one, one that is not a
    // string and an absent one are all answered with 2025-06-18.
    const Case cases[] = {
        {R"(,"params":{"protocolVersion":"2024-11-05"})", "2024-11-05"},
        {R"(,"params":{"protocolVersion":"2025-03-26"})", "2025-03-26"},
        {R"(,"params":{"protocolVersion":"2099-01-01"})", "2025-06-18"},
        {R"(,"params":{"protocolVersion":20241105})", "2025-06-18"},
        {"", "2025-06-18"},
    };
    for (const Case& c : cases) {
        // Each params text brings its own leading comma, so the empty case still leaves valid
        // JSON: the object is simply closed after the method.
        const JSONValue reply =
            sendDecoded(QString(R"({"id":1,"method":"initialize")") + c.params + "}");
        EXPECT_EQ(reply.asObject()["result"].asObject()["protocolVersion"].asString(), c.chosen)
            << c.params;
    }
}

TEST_F(MCPServerTest, InitializeDescribesTheServer) {
    const std::optional<QString> reply = send(R"({"id":1,"method":"initialize"})");
    ASSERT_TRUE(reply);
    // The instructions are pasted in unescaped, so this comparison holds while they contain
    // nothing that JSON output escapes, such as a quote, a slash or a line break.
    const QString expected =
        QString(
            R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"prompts":{"listChanged":false},)"
            R"("tools":{"listChanged":false}},"instructions":")") +
        MCPServer::instructions +
        R"(","protocolVersion":"2025-06-18","serverInfo":{"name":"vantora","title":"Vantora",)"
        R"("version":"1.2.3"}}})";
    EXPECT_EQ(reply->toStdString(), expected.toStdString());
    // The comparison above takes the text from the same constant and would follow an edit of it;
    // the fixed length makes an edit that changes the length show up here.
    EXPECT_EQ(MCPServer::instructions.size(), 420);
}

TEST_F(MCPServerTest, ListsTheCatalogueAsRegisteredAtTheTime) {
    const auto listed = [&] {
        QStringList entries;
        const JSONValue reply = sendDecoded(R"({"id":"a/b","method":"tools/list"})");
        EXPECT_EQ(reply.asObject()["id"], JSONValue("a/b"));
        for (const JSONValue& tool : reply.asObject()["result"].asObject()["tools"].asArray()) {
            entries.append(tool.asObject()["name"].asString() + ": " +
                           tool.asObject()["description"].asString());
        }
        return entries;
    };
    EXPECT_EQ(listed().size(), 6);
    server.registerTool(makeTool("late", MCPTool::Kind::Read, echoArguments));
    MCPTool changed = makeTool("echo", MCPTool::Kind::Read, echoArguments);
    changed.description = "echoes again";
    // Registering a name again replaces the tool in its old place. Six tools plus "late" make
    // seven, not eight, and "echo" stays first with its new description.
    server.registerTool(changed);
    const QStringList entries = listed();
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries.first(), "echo: echoes again");
    EXPECT_EQ(entries.last(), "late: late does things");
}

TEST_F(MCPServerTest, AnswersTheCatalogueOnAnyThreadExactlyAsHandleDoes) {
    // The object is fetched once and kept through the registry change below, as a holder on
    // another thread would keep it.
    const std::shared_ptr<const MCPQuickAnswer> quick = server.quickAnswer();
    const auto quickText = [&](const char* line) -> std::optional<std::string> {
        const std::optional<QByteArrayList> parts = quick->answer(line);
        return parts ? std::optional(parts->join().toStdString()) : std::nullopt;
    };
    const char* asked = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})";
    for (const char* line : {asked, R"({"id":"a/b","method":"tools/list","params":{"x":1}})",
                             R"({"id":2.5,"method":"tools/list","params":"ignored"})"}) {
        // The id may be a string that needs escaping or a fraction, and the params are ignored
        // whatever their kind. The joined parts must equal the server's own reply to the byte, so
        // a client cannot tell which of the two answered.
        EXPECT_EQ(quickText(line), send(line)->toStdString()) << line;
    }
    // Every other line is left to the server.
    for (const char* line :
         {R"({"method":"tools/list"})", R"({"id":null,"method":"tools/list"})",
          R"({"id":1,"method":"tools\/list"})",
          R"({"id":1,"method":"tools/call","params":{"name":"tools/list"}})",
          R"({"id":1,"method":"tools/list")", "{\"id\":\"\xff\",\"method\":\"tools/list\"}",
          R"(["tools/list"])", R"({"id":{"a":1},"method":"tools/list"})",
          R"({"id":false,"method":"tools/list"})"}) {
        // Here nullopt means "ask the server", not "no reply". It covers notifications, ids of a
        // wrong kind, broken JSON, bytes that are not UTF-8 and "tools/list" standing somewhere
        // other than the method. The spelling "tools\/list" names the same method in JSON, yet it
        // too is left to the server.
        EXPECT_EQ(quickText(line), std::nullopt) << line;
    }
    // A change to the registry leaves the catalogue to the server until it has written it anew.
    server.registerTool(makeTool("late", MCPTool::Kind::Read, echoArguments));
    EXPECT_EQ(quickText(asked), std::nullopt);
    const std::optional<QString> rebuilt = send(asked);
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->contains("late does things"));
    // The server's reply has renewed the catalogue, and the object fetched at the start sees it
    // without being fetched again. The quick answer must equal the rebuilt reply, "late" included.
    EXPECT_EQ(quickText(asked), rebuilt->toStdString());
}

TEST_F(MCPServerTest, ListsToolsInRegistrationOrderWithTheirHints) {
    // The cursor is ignored: the whole catalogue comes in one reply.
    const JSONValue tools = sendDecoded(R"({"id":1,"method":"tools/list","params":{"cursor":"x"}})")
                                .asObject()["result"]
                                .asObject()["tools"];
    QStringList names;
    for (const JSONValue& tool : tools.asArray()) {
        names.append(tool.asObject()["name"].asString());
    }
    EXPECT_EQ(names, QStringList({"echo", "refuse", "refuse_null", "fail", "nan", "list"}));

    // The hints follow from the kind alone. Read is read-only and idempotent, Action claims none
    // of the four, and Publish is marked destructive and open-world. Index 2 is a second Action
    // tool, so 3 is the Publish one.
    const auto hints = [&](int index) {
        return tools.asArray()[index].asObject()["annotations"];
    };
    EXPECT_EQ(hints(0), jsonObject({{"readOnlyHint", true},
                                    {"destructiveHint", false},
                                    {"idempotentHint", true},
                                    {"openWorldHint", false}}));
    EXPECT_EQ(hints(1), jsonObject({{"readOnlyHint", false},
                                    {"destructiveHint", false},
                                    {"idempotentHint", false},
                                    {"openWorldHint", false}}));
    EXPECT_EQ(hints(3), jsonObject({{"readOnlyHint", false},
                                    {"destructiveHint", true},
                                    {"idempotentHint", false},
                                    {"openWorldHint", true}}));
    EXPECT_EQ(tools.asArray()[0].asObject()["inputSchema"], objectSchema({}, {}));
}

TEST_F(MCPServerTest, CallsAToolAndWrapsItsAnswer) {
    const std::optional<QString> reply = send(
        R"({"id":9,"method":"tools/call","params":{"name":"echo","arguments":{"z":"a/b","a":1}}})");
    ASSERT_TRUE(reply);
    // An object answer is sent twice: as indented JSON text and as structuredContent. The text is
    // escaped twice, so a/b first becomes a\/b in the inner JSON and then a\\\/b inside the outer
    // string.
    EXPECT_EQ(
        reply->toStdString(),
        R"({"id":9,"jsonrpc":"2.0","result":{"content":[{"text":"{\n  \"a\" : 1,\n  \"z\" : )"
        R"(\"a\\\/b\"\n}","type":"text"}],"isError":false,"structuredContent":{"a":1,"z":"a\/b"}}})");

    // Arguments that are not an object are passed on as they are; absent ones are an empty object.
    const JSONValue text =
        sendDecoded(R"({"id":1,"method":"tools/call","params":{"name":"echo","arguments":"hi"}})")
            .asObject()["result"];
    // A bare string is written as JSON, so its quotes are part of the text. It is not an object,
    // so structuredContent is left out.
    EXPECT_EQ(text.asObject()["content"].asArray()[0].asObject()["text"].asString(), "\"hi\"");
    EXPECT_FALSE(text.asObject().contains("structuredContent"));
    const JSONValue none = sendDecoded(R"({"id":1,"method":"tools/call","params":{"name":"echo"}})")
                               .asObject()["result"];
    EXPECT_EQ(none.asObject()["structuredContent"], JSONValue(JSONValue::Object()));

    // An array is treated like a scalar here: it appears as indented text, with no
    // structuredContent.
    const JSONValue list = sendDecoded(R"({"id":1,"method":"tools/call","params":{"name":"list"}})")
                               .asObject()["result"];
    EXPECT_EQ(list.asObject()["content"].asArray()[0].asObject()["text"].asString(),
              "[\n  1,\n  \"a\\/b\"\n]");
    EXPECT_FALSE(list.asObject().contains("structuredContent"));
}

TEST_F(MCPServerTest, TurnsToolFailuresIntoErrorResults) {
    struct Case {
        const char* tool;
        JSONValue payload;
    };
    // The message of the exception becomes "error". MCPToolError adds "details", even when they
    // are null, while another exception leaves that member out.
    const Case cases[] = {
        {"refuse", jsonObject({{"error", "No such app: a/b"},
                               {"details", jsonObject({{"status_code", "app_not_found"}})}})},
        {"refuse_null", jsonObject({{"error", "Refused"}, {"details", JSONValue()}})},
        {"fail", jsonObject({{"error", "disk on fire"}})},
    };
    for (const Case& c : cases) {
        const JSONValue reply = sendDecoded(
            QString(R"({"id":1,"method":"tools/call","params":{"name":"%1"}})").arg(c.tool));
        // A tool that fails is still a completed JSON-RPC call, so there is no top-level "error";
        // the failure is told by isError inside the result.
        EXPECT_FALSE(reply.asObject().contains("error")) << c.tool;
        const JSONValue result = reply.asObject()["result"];
        EXPECT_EQ(result, toolResult(c.payload, true)) << c.tool;
        EXPECT_TRUE(result.asObject()["isError"].asBool());
    }
}

TEST_F(MCPServerTest, ListsAndRendersPrompts) {
    const std::optional<QString> list = send(R"({"id":1,"method":"prompts/list"})");
    ASSERT_TRUE(list);
    EXPECT_EQ(
        list->toStdString(),
        R"({"id":1,"jsonrpc":"2.0","result":{"prompts":[{"arguments":[{"description":"The app",)"
        R"("name":"app","required":true},{"description":"Where","name":"storefront","required":false}],)"
        R"("description":"Writes subtitles","name":"suggest_subtitle","title":"Suggest a subtitle"},)"
        R"({"arguments":[],"description":"Never renders","name":"broken","title":"Broken"}]}})");

    // String arguments alone reach the renderer. The numeric storefront and the null x are dropped
    // without an error, which leaves "app=Notes".
    const std::optional<QString> rendered = send(
        R"({"id":2,"method":"prompts/get","params":{"name":"suggest_subtitle","arguments":{"app":"Notes","storefront":143441,"x":null}}})");
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->toStdString(),
              R"({"id":2,"jsonrpc":"2.0","result":{"description":"Writes subtitles","messages":)"
              R"([{"content":{"text":"app=Notes","type":"text"},"role":"user"}]}})");

    // Arguments that are not an object count as none, so the renderer gets an empty map and gives
    // an empty text. The prompt declares "app" as required, but the server does not enforce that;
    // a renderer that needs it has to check for itself.
    const JSONValue withoutArguments = sendDecoded(
        R"({"id":3,"method":"prompts/get","params":{"name":"suggest_subtitle","arguments":["app"]}})");
    EXPECT_EQ(withoutArguments.asObject()["result"]
                  .asObject()["messages"]
                  .asArray()[0]
                  .asObject()["content"]
                  .asObject()["text"]
                  .asString(),
              "");
}

TEST(MCPSchemaTest, BuildsSchemas) {
    // An empty schema still writes "required" and "properties" and forbids additional properties.
    // Keys come out sorted, which makes these exact comparisons possible.
    EXPECT_EQ(objectSchema({}, {}).toJson(),
              R"({"additionalProperties":false,"properties":{},"required":[],"type":"object"})");
    EXPECT_EQ(integerSchema("Limit", 1).toJson(),
              R"({"description":"Limit","minimum":1,"type":"integer"})");
    // A bound that is not given is left out rather than written as null, so a schema with just a
    // maximum has no "minimum" member.
    EXPECT_EQ(integerSchema("Limit", std::nullopt, 50).toJson(),
              R"({"description":"Limit","maximum":50,"type":"integer"})");
    EXPECT_EQ(stringSchema("Mode", QStringList{"a", "b"}).toJson(),
              R"({"description":"Mode","enum":["a","b"],"type":"string"})");
    EXPECT_EQ(stringSchema("Name").toJson(), R"({"description":"Name","type":"string"})");
    EXPECT_EQ(arraySchema("Words").toJson(),
              R"({"description":"Words","items":{"type":"string"},"type":"array"})");
    EXPECT_EQ(booleanSchema("Confirm").toJson(), R"({"description":"Confirm","type":"boolean"})");
    // When a key is given twice, the last value wins.
    EXPECT_EQ(jsonObject({{"k", 1}, {"k", 2}}), jsonObject({{"k", 2}}));
}

// The result is written straight to text; it must be the text of the result value to the
// byte, over what escaping, compacting and the text's own layout could get wrong.
TEST(MCPToolResultTest, WritesTheTextTheResultValueWouldHave) {
    // Half of a surrogate pair on its own is no valid character and has no UTF-8 form, so both
    // ways of writing must treat it alike.
    const QString loneSurrogate(QChar(0xd800));
    // The strings imitate the indented layout: the key holds double spaces and " : ", and the text
    // holds line breaks and quotes. Stripping layout without regard to string borders would damage
    // them. A trailing backslash tests where a string ends, and the empty containers, -0.0 and
    // null test how values are written.
    const JSONValue awkward =
        jsonObject({{"text", "é \"quoted text\" a\\b 24/7\n\t\r\b\f\x01 end  😀" + loneSurrogate},
                    {"key with  spaces : and \"quotes\"", JSONValue::array({})},
                    {"nested", JSONValue::array({jsonObject({}), JSONValue::array({1.5, -0.0}),
                                                 jsonObject({{"b", true}, {"a", JSONValue()}})})},
                    {"trailing\\", "\\"}});
    const JSONValue cases[] = {
        awkward,
        jsonObject({}),
        JSONValue::array({awkward, "not an object"}),
        JSONValue("a\nscalar"),
        // Not a number: the text is "{}", and an object's structured content cannot be written.
        JSONValue::array({std::nan("")}),
        jsonObject({{"score", std::nan("")}}),
    };
    // Six answers with both error flags make twelve comparisons. Where the result cannot be
    // written, both sides must come back empty.
    for (const JSONValue& answer : cases) {
        for (const bool isError : {false, true}) {
            EXPECT_EQ(toolResultText(answer, isError),
                      mcpJsonText(toolResult(answer, isError), false))
                << answer.toJson().toStdString();
        }
    }
    // The loop would also pass if both ways wrongly wrote something for this object, so the
    // missing text is checked on its own.
    EXPECT_FALSE(toolResultText(jsonObject({{"score", std::nan("")}}), false));
}

TEST(MCPToolKindTest, ReadsOnlyTheThreeTexts) {
    // The texts are matched with case, so "Read" gives nullopt rather than a default kind that
    // could carry the wrong hints.
    EXPECT_EQ(mcpToolKindFromText("read"), MCPTool::Kind::Read);
    EXPECT_EQ(mcpToolKindFromText("action"), MCPTool::Kind::Action);
    EXPECT_EQ(mcpToolKindFromText("publish"), MCPTool::Kind::Publish);
    EXPECT_EQ(mcpToolKindFromText("Read"), std::nullopt);
    EXPECT_EQ(mcpToolKindText(MCPTool::Kind::Publish), "publish");
}

} // namespace

namespace {

// A store file of one app with forty runs that fill the second half of the file, where the
// file is then damaged: the first read of the runs reaches junk.
std::unique_ptr<ModelContainer> storeDamagedUnderItsRuns(const QString& path) {
    {
        // The container lives in an inner block, so it is closed, with its objects released,
        // before the file is opened again; the runs then have to be read from the file.
        auto container = ModelContainer::open(Schema::current(), path);
        ModelContext& context = container->mainContext();
        auto app = std::make_shared<TrackedApp>("1", "Timer", "Telmar Works", "us", QString(),
                                                QString(), QString(), std::nullopt);
        context.insert(app);
        context.save();
        for (int index = 0; index < 40; ++index) {
            AnalysisResults results;
            results.listing.appId = app->appId();
            // Forty runs of 3000 characters each make at least 120,000 characters, far more than
            // the single app saved before them, so the later pages belong to the runs.
            results.listing.oneLiner = QString(3000, QLatin1Char('t'));
            auto run = std::make_shared<AnalysisRun>(results);
            context.insert(run);
            run->setApp(app);
        }
        context.save();
    }
    auto container = ModelContainer::open(Schema::current(), path);
    // The check of the pages has to end before the file is damaged; otherwise it could come upon
    // the damage itself, before the tool's read does.
    container->awaitPageCheck();
    EXPECT_TRUE(test::damageStorePages(path, 0.5));
    return container;
}

// A tool that reaches a damaged page answers with the reason as any failing tool does; the
// store takes no more writes and says so once, and the server answers the next call.
TEST(MCPServerStoreTest, AToolThatReadsADamagedPageAnswersWhyAndTheServerGoesOn) {
    // The folder is declared before the store, so the store is closed before the folder and its
    // file are removed.
    QTemporaryDir folder;
    const QString path = folder.filePath("Vantora.store");
    const std::unique_ptr<ModelContainer> store = storeDamagedUnderItsRuns(path);
    ModelContext& context = store->mainContext();
    int readFailures = 0;
    QObject::connect(&context, &ModelContext::readFailed, [&readFailures] { ++readFailures; });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // These are the bytes after the damage was done. They are compared with the file at the end to
    // show that nothing has been written since.
    const QByteArray damaged = file.readAll();
    file.close();

    MCPServer server("1.0");
    // As the program's services do: a tool answers after the store has been asked.
    server.setDamageCheck([&context] { return context.damage(); });
    // The lambda is a plain function that passes its count to echoArguments for a task. As a
    // coroutine it would reach its capture through the lambda object, which would then have to
    // outlive the task.
    server.registerTool(makeTool("count_runs", MCPTool::Kind::Read, [&context](JSONValue) {
        qsizetype runs = 0;
        for (const auto& app : context.fetch<TrackedApp>()) {
            // The app itself lies in the sound part of the file; asking for its runs is what leads
            // into the damaged half.
            runs += app->runs().size();
        }
        return echoArguments(JSONValue(double(runs)));
    }));
    // The second call shows that the server still answers after the first failure and that the
    // reason is given again rather than a count.
    for (int call = 0; call < 2; ++call) {
        const std::optional<QByteArray> reply = test::runTask(server.handle(
            R"({"id":1,"method":"tools/call","params":{"name":"count_runs"}})"));
        ASSERT_TRUE(reply.has_value());
        const JSONValue result = JSONValue::fromJson(*reply).asObject()["result"];
        EXPECT_TRUE(result.asObject()["isError"].asBool()) << reply->toStdString();
        EXPECT_TRUE(QString::fromUtf8(*reply).contains(QStringLiteral("is damaged")))
            << reply->toStdString();
    }
    // Two calls met the damage, but the signal is sent once, so a listener is not told again with
    // each failing call.
    EXPECT_EQ(readFailures, 1);
    EXPECT_TRUE(context.isDamaged());
    // The app can still be fetched, and renaming it gives save something to write. The save must
    // throw, and the bytes compared below must be those of the damaged file, so a refused save
    // leaves no partial write behind.
    context.fetch<TrackedApp>().value(0)->setName("Timer 2");
    EXPECT_THROW(context.save(), Error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

} // namespace
