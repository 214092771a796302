/*
 * Checks the command line from its arguments to its exit code: choosing the launch mode, turning
 * words into one tool call, and sending that call over a Unix socket to the program's MCP server.
 * Commands run on pipes or terminals made by the test, so their output, errors and exit code can
 * be compared exactly. The server side is either a real host with two small tools, started only
 * when a test needs it, or a socket that gives one fixed reply. The remaining tests cover a
 * program that is not running, cannot start, or runs with its server off.
 */
#include <atomic>
#include <thread>
#include <variant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "StreamRun.h"
#include "assistant/CommandLine.h"
#include "assistant/LaunchMode.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPSocket.h"
#include "assistant/MCPToolError.h"
#include "platform/UnixSocket.h"
#include "support/TestHome.h"

using namespace vantora;

namespace {

TEST(CommandLineTest, ChoosesTheModeFromTheFirstWordAndTheProgramName) {
    using Kind = LaunchMode::Kind;
    struct Case {
        QStringList arguments;
        LaunchMode mode;
    };
    // A first word of --mcp or --cli decides before the program name does and is dropped from the
    // arguments; further on, such a word has no effect on the mode. Otherwise the name "vantora"
    // in lower case means the command line, while "Vantora", or no arguments at all, gives the
    // default mode.
    const Case cases[] = {
        {{}, {}},
        {{"/opt/Vantora"}, {}},
        {{"/usr/bin/vantora"}, {Kind::Cli, {}}},
        {{"/usr/bin/vantora", "keywords", "MyApp"}, {Kind::Cli, {"keywords", "MyApp"}}},
        {{"/usr/bin/vantora", "--mcp"}, {Kind::Mcp, {}}},
        {{"/opt/Vantora", "--mcp", "x"}, {Kind::Mcp, {}}},
        {{"/opt/Vantora", "--cli", "apps", "--cli"}, {Kind::Cli, {"apps", "--cli"}}},
        {{"/usr/bin/Vantora", "keywords", "MyApp"}, {}},
        {{"/opt/Vantora", "apps", "--mcp"}, {}},
        {{"vantora", "help"}, {Kind::Cli, {"help"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launchMode(c.arguments), c.mode) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLineTest, PrintsTheUsageExactly) {
    // The text is compared byte for byte as UTF-8, column spacing included, so a change to the
    // usage has to be made here as well.
    const char* usage =
        "usage: vantora <command> [app] [--storefront us] [--locale pt-BR] [--days 7] "
        "[--limit 20] [--name \u2026] [--subtitle \u2026] [--keywords \u2026]\n"
        "\n"
        "commands:\n"
        "  apps                      the apps in Vantora\n"
        "  keywords <app>            judged keywords with Fit, popularity, difficulty and chance\n"
        "  plan <app>                the Plan (same JSON as Export JSON)\n"
        "  export <app>              the Plan as JSON, to save\n"
        "  rankings <app>            rank history per search\n"
        "  performance <app>         impressions, downloads, conversion\n"
        "  revenue <app>             proceeds and subscriptions\n"
        "  impact <app>              results of the last listing change\n"
        "  competitors <app>         competitors and their chart positions\n"
        "  context <app>             metadata context for an AI\n"
        "  drafts [app]              pending drafts\n"
        "  history [app]             writes to App Store Connect\n"
        "  validate                  check --name, --subtitle and --keywords against the rules\n"
        "\n"
        "Talks to the running Vantora app; turn on Settings \u2192 Integrations \u2192 MCP "
        "server first. It never publishes.";
    EXPECT_EQ(CommandLine::usageText().toUtf8().toStdString(), usage);
}

TEST(CommandLineTest, TurnsWordsIntoOneToolCall) {
    struct Case {
        QStringList words;
        const char* tool;
        const char* arguments;
    };
    // Days and limit become numbers when they parse, so "+5" gives 5, while "seven", an empty
    // value or one too large stays text. A storefront stays text even as "7". The last of several
    // plain words or repeated options wins, an option at the end without a value is taken as the
    // app, and an unknown option is passed on under its own name.
    const Case cases[] = {
        {{"apps"}, "list_apps", "{}"},
        {{"keywords", "MyApp", "--storefront", "us", "--days", "7", "--limit", "20"},
         "keywords",
         R"({"app":"MyApp","days":7,"limit":20,"storefront":"us"})"},
        {{"performance", "A", "--days", "seven", "--storefront", "7"},
         "performance",
         R"({"app":"A","days":"seven","storefront":"7"})"},
        {{"performance", "A", "--days", "+5", "--limit", "-3"},
         "performance",
         R"({"app":"A","days":5,"limit":-3})"},
        {{"revenue", "A", "--days", "", "--limit", "99999999999999999999"},
         "revenue",
         R"({"app":"A","days":"","limit":"99999999999999999999"})"},
        {{"keywords", "A", "B"}, "keywords", R"({"app":"B"})"},
        {{"keywords", "--storefront"}, "keywords", R"({"app":"--storefront"})"},
        {{"validate", "--name", "X", "--subtitle", "Y", "--keywords", "Z"},
         "validate_metadata",
         R"({"keywords":"Z","name":"X","subtitle":"Y"})"},
        {{"drafts", "--colour", "a/b", "--colour", "c"}, "list_drafts", R"({"colour":"c"})"},
        {{"history"}, "get_publish_history", "{}"},
    };
    for (const Case& c : cases) {
        const auto parsed = CommandLine::parseCommand(c.words);
        ASSERT_TRUE(std::holds_alternative<JSONValue>(parsed));
        // The expected line is put together with its members in alphabetical order, as the writer
        // puts them out, so the arguments in the cases must be in that order too.
        const QByteArray expected =
            QByteArray(R"({"id":1,"jsonrpc":"2.0","method":"tools/call",)") +
            R"("params":{"arguments":)" + c.arguments + R"(,"name":")" + c.tool + "\"}}";
        JsonWriter::Options options;
        EXPECT_EQ(std::get<JSONValue>(parsed).toJson(options).toStdString(),
                  expected.toStdString());
    }
}

// Wraps the arguments it was given, so a test can see what reached the tool.
QCoro::Task<JSONValue> echoToolArguments(JSONValue arguments) {
    co_return JSONValue::object({{"got", arguments}});
}

QCoro::Task<JSONValue> refuseTool(JSONValue) {
    throw MCPToolError("Missing app.");
    // Never reached, but it makes the function a coroutine: the error is then carried by the task
    // and met where the task is awaited. Without it the throw would leave the call itself.
    co_return JSONValue();
}

class CommandLineRunTest : public ::testing::Test {
protected:
    // The settings file lies in the test home, and the host is not started here, so a test begins
    // with a server that does not answer.
    CommandLineRunTest()
        : server("1.0")
        , host(server, UserDefaults(test::TestHome::path() + "/defaults.ini")) {
        server.registerTool(
            MCPTool{"list_apps", "Apps", "Lists", MCPTool::Kind::Read, JSONValue(), echoToolArguments});
        server.registerTool(
            MCPTool{"keywords", "Keywords", "Judged", MCPTool::Kind::Read, JSONValue(), refuseTool});
    }

    // Runs one command on pipes against the host's socket. Without a startApp there is nothing to
    // bring the program up, so the command depends on a host already started.
    test::StreamRun run(const QStringList& words, double timeLimit = 2,
                        const MCPBridge::StartApp& startApp = {}) {
        const QString path = MCPHost::socketPath();
        return test::runOnPipes({}, [&](const MCPBridge::Streams& streams) {
            return CommandLine::runCommand(words, streams, path, timeLimit, startApp);
        });
    }

    // Counts the starts asked for; with `serve`, the start brings the server up, as the
    // program does once it runs.
    MCPBridge::StartApp counting(std::atomic<int>& starts, bool serve) {
        return [this, &starts, serve] {
            // The counter is atomic because the command may call this from another thread than the
            // one that reads it.
            ++starts;
            if (serve) {
                // Queued, so the host starts from the event loop of the thread it lives in,
                // whichever thread the command makes this call on.
                QMetaObject::invokeMethod(&host, [this] { host.start(); }, Qt::QueuedConnection);
            }
            // An empty watch never gives a reason to stop, so the command goes on trying until its
            // time limit.
            return ProgramLauncher::Watch();
        };
    }

    MCPServer server;
    MCPHost host;
};

TEST_F(CommandLineRunTest, PrintsTheToolsTextAndEndsByItsOutcome) {
    host.start();
    ASSERT_TRUE(host.isRunning());
    const test::StreamRun apps = run({"apps", "--storefront", "br"});
    EXPECT_EQ(apps.exitCode, 0);
    // The printed JSON is indented and ends with a line feed, and the "br" shows that the option
    // reached the tool.
    EXPECT_EQ(apps.output.toStdString(), "{\n  \"got\" : {\n    \"storefront\" : \"br\"\n  }\n}\n");
    EXPECT_TRUE(apps.errors.isEmpty());

    const test::StreamRun refused = run({"keywords"});
    EXPECT_EQ(refused.exitCode, 1);
    // A tool's own refusal is a result, so it is printed on standard output as JSON, and only the
    // exit code tells it from a success.
    EXPECT_EQ(refused.output.toStdString(), "{\n  \"error\" : \"Missing app.\"\n}\n");

    // A command whose tool the server lacks is the server's refusal, told on standard error.
    const test::StreamRun missing = run({"revenue", "A"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.output.isEmpty());
    EXPECT_TRUE(missing.errors.startsWith("Unknown tool")) << missing.errors.toStdString();
}

TEST_F(CommandLineRunTest, AnswersHelpAndUnknownCommandsWithoutTheProgram) {
    const std::string usage = CommandLine::usageText().toStdString() + "\n";
    // No words at all count as a request for help, and words after --help are ignored.
    for (const QStringList& words : {QStringList{}, QStringList{"help"}, {"--help", "x"}}) {
        const test::StreamRun help = run(words);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.output.toStdString(), usage);
    }
    const test::StreamRun unknown = run({"frobnicate", "x"});
    // Exit code 2 marks a command that does not exist, apart from the 1 of a command that was
    // tried and failed. The message goes to standard output, ahead of the usage.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.output.toStdString(), "Unknown command frobnicate.\n\n" + usage);
    EXPECT_TRUE(unknown.errors.isEmpty());
}

TEST_F(CommandLineRunTest, StartsTheProgramOnlyWhenItsServerDoesNotAnswer) {
    std::atomic<int> starts = 0;
    // The server is down at first, so the command has to ask for one start and then keep trying
    // until the host comes up.
    const test::StreamRun started = run({"apps"}, 10, counting(starts, true));
    EXPECT_EQ(started.exitCode, 0) << started.errors.toStdString();
    EXPECT_EQ(starts, 1);
    const test::StreamRun answered = run({"apps"}, 10, counting(starts, true));
    EXPECT_EQ(answered.exitCode, 0);
    // The host is still up from the first run, so the second is answered without another start.
    EXPECT_EQ(starts, 1);
}

TEST_F(CommandLineRunTest, TellsWhenNoProgramAnswers) {
    std::atomic<int> starts = 0;
    // The start is counted but brings nothing up, so the short limit of 0.4 seconds is what ends
    // the wait.
    const test::StreamRun apps = run({"apps"}, 0.4, counting(starts, false));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(apps.exitCode, 1);
    EXPECT_TRUE(apps.output.isEmpty());
    EXPECT_EQ(apps.errors.toStdString(), "Vantora's MCP server is not reachable. Open Vantora and "
                                         "turn on Settings \u2192 Integrations \u2192 MCP "
                                         "server.\n");
}

// A started program that will never answer (no graphical session, a crash) ends the wait with
// its reason, told instead of the not-reachable sentence; the bridge carries it in its replies.
TEST_F(CommandLineRunTest, TellsWhyTheStartedProgramWillNotAnswer) {
    const QString reason = QStringLiteral("No display.");
    std::atomic<int> asked = 0;
    const MCPBridge::StartApp start = [&asked, reason] {
        return ProgramLauncher::Watch([&asked, reason] {
            // The first question gets no reason and the second gets one, so the command must ask
            // the watch again while it waits.
            return ++asked < 2 ? std::nullopt : std::optional<QString>(reason);
        });
    };
    // The limit is far beyond the wait: the command ends when the reason is known.
    const test::StreamRun apps = run({"apps"}, 600, start);
    EXPECT_EQ(apps.exitCode, 1);
    EXPECT_TRUE(apps.output.isEmpty());
    EXPECT_EQ(apps.errors.toStdString(), "No display.\n");

    // Set back to zero so the bridge, too, first hears of no reason and then of one.
    asked = 0;
    const test::StreamRun bridge =
        test::runOnPipes("{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"ping\"}\n",
                         [&](const MCPBridge::Streams& streams) {
                             return MCPBridge::runMCPBridge(streams, MCPHost::socketPath(), 600,
                                                            start);
                         });
    EXPECT_EQ(bridge.exitCode, 1);
    EXPECT_EQ(bridge.errors.toStdString(), "No display.\n");
    // The waiting request gets an error reply under its own id, 7, so the client is not left
    // without an answer while the same reason goes to standard error.
    EXPECT_EQ(bridge.output.toStdString(),
              "{\"error\":{\"code\":-32000,\"message\":\"No display.\"},\"id\":7,"
              "\"jsonrpc\":\"2.0\"}\n");
}

// A copy that runs with its MCP server off in its settings will not answer until the user turns
// the server on: the command says so at once rather than wait out its limit (far beyond this
// test's), and starts no second copy.
TEST_F(CommandLineRunTest, ACopyRunningWithItsServerOffIsToldAtOnce) {
    QTemporaryDir folder;
    const int lock = ::open(QFile::encodeName(folder.filePath("Vantora.lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // The lock held here plays the running copy. A flock belongs to the open file and not to the
    // process, so another open of the same file meets it even from within this test.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const QString settings = folder.filePath("Vantora.conf");
    // The first round has no settings file and the second one that says false; both must count as
    // a server that is off.
    for (const QByteArray& content : {QByteArray(), QByteArray("[General]\nmcp.enabled=false\n")}) {
        if (!content.isEmpty()) {
            // The file is closed as this block ends, so its content is on disk before the command
            // reads it.
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const test::StreamRun apps =
            run({"apps"}, 600, MCPBridge::startUnlessRunning({}, {folder.path()}, settings));
        EXPECT_EQ(apps.exitCode, 1);
        EXPECT_TRUE(apps.output.isEmpty());
        EXPECT_EQ(apps.errors.toStdString(),
                  MCPBridge::notReachableSentence().toStdString() + "\n");
    }
    ::close(lock);
}

// Answers the one request on the program's socket with the given line, as a program (or
// whatever took the socket's place) might.
class OneReplySocket {
public:
    // Listening begins before the thread is made and before the constructor returns, so a command
    // run right after it can connect at once. The thread takes exactly one connection.
    explicit OneReplySocket(const QByteArray& reply)
        : m_listening(std::get<UnixSocket::Listening>(
              UnixSocket::listenAt(MCPHost::socketPath(), 1)))
        , m_thread([fd = m_listening.fd, reply] {
            const int peer = ::accept(fd, nullptr, nullptr);
            QByteArray request;
            char block[4096];
            // A request may come in pieces, so reading goes on to the line feed that ends it, or
            // to the end of the connection or an error.
            while (!request.contains('\n')) {
                const ssize_t count = ::read(peer, block, sizeof block);
                if (count <= 0) {
                    break;
                }
                request.append(block, qsizetype(count));
            }
            MCPSocket::writeAll(reply + '\n', peer);
            ::close(peer);
        }) {}

    ~OneReplySocket() {
        // Joined before the descriptor is closed, since the thread uses it in accept. An instance
        // that nobody connects to would therefore wait here for good.
        m_thread.join();
        ::close(m_listening.fd);
        // Removes the socket file only while it is still the one made here, so one that has since
        // taken its place is left alone.
        UnixSocket::removeIfSame(MCPHost::socketPath(), m_listening.file);
    }

private:
    // Declared before the thread, because members are made in this order and the thread copies the
    // descriptor when it starts.
    UnixSocket::Listening m_listening;
    std::thread m_thread;
};

// Outside text reaches a terminal with its control characters made harmless (line feeds and
// tabs kept); piped or redirected it goes out as it came, for the program reading it.
TEST(CommandLineTerminalTest, ControlCharactersReachNoTerminal) {
    // The last "d" stands in a literal of its own because it is a hexadecimal digit and would
    // otherwise be read into the escape before it.
    const QString sent = QString::fromUtf8("a\x1b]0;title\x07 b\x1b[2J\r\n\tc\xc2\x9b" "d");
    // Each control character turns into U+FFFD, the carriage return and the two-byte U+009B among
    // them; the text around them stays, so "]0;title" is still shown.
    const QByteArray shown = "a\xef\xbf\xbd]0;title\xef\xbf\xbd b\xef\xbf\xbd[2J\xef\xbf\xbd\n\tc"
                             "\xef\xbf\xbd" "d\n";
    const auto result = JSONValue::object(
        {{"content", JSONValue::array({JSONValue::object({{"type", "text"}, {"text", sent}})})}});
    struct Case {
        const char* what;
        JSONValue reply;
        bool toErrors;
    };
    const Case cases[] = {
        {"a tool's text", JSONValue::object({{"jsonrpc", "2.0"}, {"id", 1}, {"result", result}}),
         false},
        {"an error's message",
         JSONValue::object({{"jsonrpc", "2.0"},
                            {"id", 1},
                            {"error", JSONValue::object({{"code", -1}, {"message", sent}})}}),
         true},
    };
    const auto apps = [](const MCPBridge::Streams& streams) {
        return CommandLine::runCommand({"apps"}, streams, MCPHost::socketPath(), 2);
    };
    for (const Case& c : cases) {
        for (const bool terminal : {false, true}) {
            // Made anew for each run, as it serves one connection; the replies are the same on
            // pipes and on terminals, so a difference in output comes from the destination alone.
            OneReplySocket socket(c.reply.toJson());
            const test::StreamRun run =
                terminal ? test::runOnTerminals(apps) : test::runOnPipes({}, apps);
            // On pipes the bytes go out unchanged, with just the closing line feed added.
            const QByteArray expected = terminal ? shown : sent.toUtf8() + "\n";
            EXPECT_EQ((c.toErrors ? run.errors : run.output).toStdString(),
                      expected.toStdString())
                << c.what << (terminal ? " on a terminal" : " piped");
        }
    }
    // The words the command line was given are shown back the same way.
    const test::StreamRun unknown = test::runOnTerminals([&](const MCPBridge::Streams& streams) {
        return CommandLine::runCommand({sent}, streams, MCPHost::socketPath(), 2);
    });
    // The last byte of the shown text is its closing line feed, which is taken off because here
    // the sentence goes on with a full stop.
    EXPECT_TRUE(unknown.output.startsWith("Unknown command " + shown.chopped(1) + "."))
        << unknown.output.toStdString();
}

} // namespace
