/*
 * Request lines are pushed through pipes into runMCPBridge, and its exit code, output and error
 * text are compared with what an MCP client should see. Where an MCPHost is started on the socket
 * in the test home, the bridge relays to it and ends with 0. Where nothing listens, the bridge
 * writes the error replies itself and ends with 1. Line length is tested in both directions, since
 * the limit holds for requests but not for replies.
 */
#include <gtest/gtest.h>

#include "StreamRun.h"
#include "assistant/MCPBridge.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPSocket.h"
#include "support/TestHome.h"

using namespace vantora;

namespace {

using BridgeRun = test::StreamRun;

BridgeRun runBridge(const QByteArray& input, const QString& path, double timeLimit) {
    return test::runOnPipes(input, [&](const MCPBridge::Streams& streams) {
        return MCPBridge::runMCPBridge(streams, path, timeLimit);
    });
}

TEST(MCPBridgeTest, RelaysRequestsAndRepliesToTheRunningProgram) {
    MCPServer server("1.0");
    MCPHost host(server, UserDefaults(test::TestHome::path() + "/defaults.ini"));
    host.start();
    ASSERT_TRUE(host.isRunning());
    // Four messages give three replies: the padded ping, the refused object id and the last ping,
    // which counts although no newline ends it. The blank line and the notification add nothing to
    // the output.
    const BridgeRun run = runBridge("  {\"id\":1,\"method\":\"ping\"}  \n\n"
                                    "{\"method\":\"notifications/initialized\"}\n"
                                    "{\"id\":{\"a\":1},\"method\":\"ping\"}\n"
                                    "{\"id\":\"a/b\",\"method\":\"ping\"}",
                                    MCPHost::socketPath(), 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.toStdString(),
              "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
              "{\"error\":{\"code\":-32600,\"message\":\"Invalid request\"},\"id\":null,"
              "\"jsonrpc\":\"2.0\"}\n"
              "{\"id\":\"a\\/b\",\"jsonrpc\":\"2.0\",\"result\":{}}\n");
    EXPECT_TRUE(run.errors.isEmpty());
}

QCoro::Task<JSONValue> answerAtLength(JSONValue arguments) {
    // The caller picks the reply's length through the arguments, so a request of a few bytes can
    // bring back a reply beyond the request limit.
    co_return QString(qsizetype(arguments.asObject().value("length").asNumber()), u'x');
}

TEST(MCPBridgeTest, RelaysRepliesLongerThanAnyRequestMayBe) {
    MCPServer server("1.0");
    server.registerTool(
        MCPTool{"long", "Long", "Answers at length", MCPTool::Kind::Read, JSONValue(),
                answerAtLength});
    MCPHost host(server, UserDefaults(test::TestHome::path() + "/defaults.ini"));
    host.start();
    const qsizetype length = MCPSocket::maxLineBytes + 1;
    const BridgeRun run = runBridge(R"({"id":1,"method":"tools/call","params":{"name":"long",)"
                                    R"("arguments":{"length":)" +
                                        QByteArray::number(length) +
                                        "}}}\n"
                                        R"({"id":2,"method":"ping"})",
                                    MCPHost::socketPath(), 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.isEmpty());
    const QList<QByteArray> lines = run.output.split('\n');
    // Splitting at newlines gives three pieces: the two replies and the empty piece after the
    // final newline.
    ASSERT_EQ(lines.size(), 3);
    // The tool's answer is a string, and its JSON text is itself placed in a JSON string, so the
    // text opens with an escaped quote.
    EXPECT_TRUE(lines[0].startsWith(R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"\")"));
    EXPECT_GT(lines[0].size(), length);
    EXPECT_EQ(lines[1].toStdString(), R"({"id":2,"jsonrpc":"2.0","result":{}})");
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(MCPBridgeTest, RefusesARequestTooLongAndRelaysTheRest) {
    MCPServer server("1.0");
    MCPHost host(server, UserDefaults(test::TestHome::path() + "/defaults.ini"));
    host.start();
    // One byte over the limit. It is sent as the first line, as a middle line and as the last one
    // without a newline, so a refusal must leave the reading in step for the ping between them.
    const QByteArray tooLong(MCPSocket::maxLineBytes + 1, 'x');
    const BridgeRun run = runBridge(tooLong + "\n" + R"({"id":2,"method":"ping"})" + "\n" +
                                        tooLong + "\n" + tooLong,
                                    MCPHost::socketPath(), 1);
    EXPECT_EQ(run.exitCode, 0);
    const std::string refusal =
        R"({"error":{"code":-32600,"message":"The request is longer than Vantora's MCP server )"
        R"(accepts (16 MiB)."},"id":null,"jsonrpc":"2.0"})"
        "\n";
    // The 37 in the size check is the ping's reply, 36 characters and a newline. Checking the
    // total and then searching for that reply holds in whatever order the lines arrive.
    const std::string output = run.output.toStdString();
    // The refusals come from the bridge and the reply from the server, so they may interleave.
    EXPECT_EQ(output.size(), 3 * refusal.size() + 37);
    EXPECT_NE(output.find(R"({"id":2,"jsonrpc":"2.0","result":{}})"
                          "\n"),
              std::string::npos);
}

TEST(MCPBridgeTest, AnswersRequestsItselfWhenNoServerIsThere) {
    // No host is started here. Id 7 and "x/y" get the unreachable error, the latter even without a
    // method, and the object and array ids are refused as invalid. The notification, the null id
    // and the lines without a usable id get no reply.
    const BridgeRun run = runBridge("{\"id\":7,\"method\":\"ping\"}\n"
                                    "{\"method\":\"notifications/initialized\"}\n"
                                    "{\"id\":null,\"method\":\"ping\"}\n"
                                    "not json\n[1]\n{}\n"
                                    "{\"id\":\"x/y\"}\n"
                                    "{\"id\":{\"a\":1},\"method\":\"ping\"}\n"
                                    "{\"id\":[7],\"method\":\"ping\"}\n",
                                    test::TestHome::path() + "/mcp.sock", 0.4);
    EXPECT_EQ(run.exitCode, 1);
    const std::string error = R"({"error":{"code":-32000,"message":"Vantora's MCP server is not )"
                              "reachable. Open Vantora and turn on Settings \u2192 Integrations "
                              "\u2192 MCP server.\"},\"id\":";
    // An id JSON-RPC does not allow is refused as the server refuses it.
    const std::string invalid =
        R"({"error":{"code":-32600,"message":"Invalid request"},"id":null,"jsonrpc":"2.0"})" "\n";
    EXPECT_EQ(run.output.toStdString(),
              error + "7,\"jsonrpc\":\"2.0\"}\n" + error + "\"x\\/y\",\"jsonrpc\":\"2.0\"}\n" +
                  invalid + invalid);
    // Two requests went unanswered by a server, yet the sentence appears once on the error stream.
    EXPECT_EQ(run.errors.toStdString(), MCPBridge::notReachableSentence().toStdString() + "\n");
}

} // namespace
