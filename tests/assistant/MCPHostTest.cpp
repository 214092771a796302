/*
 * MCPHost is tested in two ways: by handing it lines under chosen connection numbers, and by
 * connecting to its socket in the test home. The fixture gives each test a server and a stopped
 * host, so a test that needs the socket must start the host first. Socket clients run inside
 * whileServing, because the host lives in the same process and has to answer while the client
 * waits. The remaining tests follow the on/off setting and the error kept after a failed start.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "SocketClient.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPSocket.h"
#include "support/RunTask.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"

using namespace vantora;
using test::whileServing;

namespace {

class MCPHostTest : public ::testing::Test {
protected:
    // The host is built from the server, so server must stay declared before host; destruction
    // then runs the other way and the host goes first.
    MCPHostTest()
        : server("1.0")
        , host(server, UserDefaults(test::TestHome::path() + "/defaults.ini")) {}

    // Sends lines on a new connection and reads one reply line per expected reply.
    QByteArray exchange(const QByteArray& lines, int replies) {
        return whileServing([lines, replies] {
            const int fd = MCPSocket::connectSocket(MCPHost::socketPath());
            MCPSocket::writeAll(lines, fd);
            // The replies are read before the socket is closed, so replies must be the number of
            // answers the lines really call for; notifications do not count.
            const QByteArray received = test::readReplyLines(fd, replies);
            ::close(fd);
            return received;
        });
    }

    MCPServer server;
    MCPHost host;
};

TEST_F(MCPHostTest, ShowsKnownAssistantsByName) {
    struct Case {
        std::optional<QString> name;
        const char* shown;
    };
    // Known names are matched without regard to case, as "Claude-Code" shows. An unknown name is
    // shown as it stands, and an empty or absent one becomes "An AI".
    const Case cases[] = {
        {"Claude-Code", "Claude Code"},
        {"claude-ai", "Claude Desktop"},
        {"cursor-vscode", "Cursor"},
        {"codex-mcp-client", "Codex"},
        {"visual-studio-code", "VS Code"},
        {"My Tool", "My Tool"},
        {"", "An AI"},
        {std::nullopt, "An AI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MCPHost::clientDisplayName(c.name), c.shown);
    }
}

TEST_F(MCPHostTest, RecordsTheAssistantOfEachConnection) {
    const auto send = [&](int connection, const QString& line) {
        return test::runTask(host.handleLine(connection, line));
    };
    // Without an id this initialize is a notification, so no reply comes back, yet the assistant
    // is still recorded.
    EXPECT_TRUE(
        send(1, R"({"method":"initialize","params":{"clientInfo":{"name":"claude-code"}}})") ==
        std::nullopt);
    EXPECT_EQ(host.clients(), (QMap<int, QString>{{1, "Claude Code"}}));

    const std::optional<QByteArray> reply = send(
        1, R"({"id":1,"method":"initialize","params":{"clientInfo":{"name":"cursor-vscode"}}})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->contains(R"("protocolVersion":"2025-06-18")"));
    // A name that is not a string counts as absent, so connection 2 becomes "An AI". Connections 3
    // and 4 never initialize and get no entry, while connection 1 carries the name from its second
    // initialize.
    send(2, R"({"id":1,"method":"initialize","params":{"clientInfo":{"name":7}}})");
    send(3, R"({"id":1,"method":"ping"})");
    send(4, "not json");
    EXPECT_EQ(host.clients(), (QMap<int, QString>{{1, "Cursor"}, {2, "An AI"}}));
}

TEST_F(MCPHostTest, ServesTheSocketInTheHomeFolder) {
    int changes = 0;
    QObject::connect(&host, &MCPHost::changed, [&] { ++changes; });
    host.start();
    // Starting a running host must do nothing: changed is counted once for the two calls.
    host.start();
    ASSERT_TRUE(host.isRunning());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(MCPHost::socketPath(), test::TestHome::path() + "/mcp.sock");

    const QByteArray replies =
        exchange(R"({"id":1,"method":"initialize","params":{"clientInfo":{"name":"claude-ai"}}})"
                 "\n"
                 R"({"id":"p","method":"ping"})"
                 "\n",
                 2);
    EXPECT_TRUE(replies.endsWith("\n{\"id\":\"p\",\"jsonrpc\":\"2.0\",\"result\":{}}\n"))
        << replies.toStdString();
    // The connection has ended, so its assistant is gone again.
    ASSERT_TRUE(test::waitUntil([&] { return host.clients().isEmpty(); }));

    host.stop();
    EXPECT_FALSE(host.isRunning());
    EXPECT_FALSE(QFileInfo::exists(MCPHost::socketPath()));
}

TEST_F(MCPHostTest, StopForgetsClientsAndARestartNumbersFromOne) {
    host.start();
    // The descriptor is handed out still open, so the connection is live when stop is called and
    // the entry must go through stop itself, not through the client leaving.
    const int fd = whileServing([] {
        const int fd = MCPSocket::connectSocket(MCPHost::socketPath());
        MCPSocket::writeAll(R"({"id":1,"method":"initialize"})"
                            "\n",
                            fd);
        test::readReplyLines(fd, 1);
        return fd;
    });
    EXPECT_EQ(host.clients(), (QMap<int, QString>{{1, "An AI"}}));
    host.stop();
    EXPECT_TRUE(host.clients().isEmpty());
    ::close(fd);

    host.start();
    // The entry lasts only while the connection is open, so watch for it.
    QMap<int, QString> seen;
    QObject::connect(&host, &MCPHost::changed, [&] {
        // The signal also comes when the client leaves and the map is empty again; copying that
        // would wipe the entry the test wants to see.
        if (!host.clients().isEmpty()) {
            seen = host.clients();
        }
    });
    exchange(R"({"id":1,"method":"initialize","params":{"clientInfo":{"name":"x"}}})"
             "\n",
             1);
    EXPECT_EQ(seen, (QMap<int, QString>{{1, "x"}}));
}

TEST_F(MCPHostTest, KeepsTheReasonAStartFailed) {
    const QByteArray home = qgetenv("HOME");
    // A Unix socket address on Linux holds 108 bytes of path, so 120 extra characters in the home
    // folder's name are enough to make the start fail.
    const QString longHome = QString::fromUtf8(home) + "/" + QString(120, 'h');
    qputenv("HOME", longHome.toUtf8());
    host.start();
    // HOME is restored before the checks, since a failing ASSERT leaves the test at once and later
    // tests would inherit the long path.
    qputenv("HOME", home);
    EXPECT_FALSE(host.isRunning());
    ASSERT_TRUE(host.error());
    EXPECT_TRUE(host.error()->startsWith("The socket path is too long for Linux ("));

    // The same host can start after a failure, and success clears the kept error.
    host.start();
    EXPECT_TRUE(host.isRunning());
    EXPECT_EQ(host.error(), std::nullopt);
}

TEST_F(MCPHostTest, FollowsTheSetting) {
    // The host has its own UserDefaults on this file, so each new value is synced to the file
    // before applySetting is called. With no value stored the host stays off.
    UserDefaults defaults(test::TestHome::path() + "/defaults.ini");
    host.applySetting();
    EXPECT_FALSE(host.isRunning());
    defaults.setBoolean(MCPHost::enabledKey, true);
    defaults.sync();
    host.applySetting();
    EXPECT_TRUE(host.isRunning());
    defaults.setBoolean(MCPHost::enabledKey, false);
    defaults.sync();
    host.applySetting();
    EXPECT_FALSE(host.isRunning());
}

// The command line reads the setting as the program does, absent counting as off, and tells
// nothing of a file that is not a plain file: a pipe in its place is never waited on.
TEST_F(MCPHostTest, TheSettingIsReadFromOutsideAsTheProgramReadsIt) {
    const QString folder = test::TestHome::path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Vantora.conf";
    // A file that does not exist is a plain "off", which is false; nullopt is kept for places
    // where the setting cannot be told, such as the pipe and the folder below.
    EXPECT_EQ(MCPHost::enabledIn(file), false);
    for (const bool on : {true, false}) {
        UserDefaults defaults(file);
        defaults.setBoolean(MCPHost::enabledKey, on);
        defaults.sync();
        EXPECT_EQ(MCPHost::enabledIn(file), on);
    }
    const QString pipe = folder + "/pipe.conf";
    // Opening a pipe for reading normally blocks until a writer opens it, and there is no writer
    // here, so an ordinary open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(MCPHost::enabledIn(pipe), std::nullopt);
    EXPECT_EQ(MCPHost::enabledIn(folder), std::nullopt);
}

} // namespace
