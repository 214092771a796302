#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/GraphicalSession.h"
#include "platform/UnixSocket.h"
#include "support/ScopedVariable.h"

using namespace vantora;
using test::ScopedVariable;

namespace {

// Whether the far end of an accepted connection has closed it, waiting up to the time given.
bool closedWithin(int fd, int milliseconds) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, milliseconds) != 1) {
        return false;
    }
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// A stand-in display server at a socket path of its own, named to the check by DISPLAY.
struct FakeDisplay {
    QTemporaryDir folder;
    int listening = -1;
    ScopedVariable display{"DISPLAY", (folder.filePath(QStringLiteral("X")) + ":0").toUtf8()};
    ScopedVariable wayland{"WAYLAND_DISPLAY", QByteArray()};
    ScopedVariable runtime{"XDG_RUNTIME_DIR", folder.path().toUtf8()};

    FakeDisplay() {
        const auto made = UnixSocket::listenAt(folder.filePath(QStringLiteral("X")), 4);
        if (const auto* socket = std::get_if<UnixSocket::Listening>(&made)) {
            listening = socket->fd;
        }
    }
    ~FakeDisplay() { ::close(listening); }
};

const QStringList onX{QStringLiteral("Vantora"), QStringLiteral("-platform"),
                      QStringLiteral("xcb")};

} // namespace

// A display server with no other client resets itself when the check's connection closes, and
// the program's own connection then waits for the reset: the check keeps its connection open
// until it is let go.
TEST(GraphicalSessionTest, TheCheckHoldsItsConnectionUntilLetGo) {
    FakeDisplay server;
    ASSERT_GE(server.listening, 0);
    std::optional<HeldConnection> held = GraphicalSession::reach(onX);
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(held->held());
    const int accepted = ::accept(server.listening, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(closedWithin(accepted, 0));
    held->release();
    EXPECT_FALSE(held->held());
    EXPECT_TRUE(closedWithin(accepted, 10'000));
    ::close(accepted);
}

// What the check answers for each kind of platform: a display server only counts when it takes
// the connection; a platform without one is the user's to know and holds nothing.
TEST(GraphicalSessionTest, AnswersByPlatformAndServer) {
    const struct {
        const char* platform;
        bool serverListens;
        bool found;
        bool holds;
    } cases[] = {
        {"xcb", true, true, true},
        {"xcb", false, false, false},
        {"offscreen", false, true, false},
        {"wayland;xcb", true, true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.platform) + (each.serverListens ? ", listening" : ", none"));
        FakeDisplay server;
        if (!each.serverListens) {
            ::close(server.listening);
            server.listening = -1;
        }
        const std::optional<HeldConnection> held =
            GraphicalSession::reach({QStringLiteral("Vantora"), QStringLiteral("-platform"),
                                     QString::fromLatin1(each.platform)});
        EXPECT_EQ(held.has_value(), each.found);
        EXPECT_EQ(held.has_value() && held->held(), each.holds);
    }
}
