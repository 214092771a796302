#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "SocketClient.h"
#include "assistant/MCPSocket.h"
#include "assistant/MCPSocketListener.h"
#include "platform/Async.h"
#include "platform/UnixSocket.h"
#include "support/DescriptorExhaustion.h"
#include "support/Latch.h"
#include "support/OtherUserPeer.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/WarningWatch.h"

using namespace vantora;
using test::whileServing;

namespace {

// More than any socket buffer holds.
constexpr qsizetype bigReplyBytes = qsizetype(8) * 1024 * 1024;

// Answers "reply:<line>", nothing for "quiet", a reply of bigReplyBytes for "big", and answers
// "slow" only after a pause.
QCoro::Task<std::optional<QByteArray>> answer(int, QString line) {
    if (line == QLatin1String("quiet")) {
        co_return std::nullopt;
    }
    if (line == QLatin1String("big")) {
        co_return QByteArray(bigReplyBytes, 'b');
    }
    if (line == QLatin1String("slow")) {
        co_await sleepFor(0.2);
    }
    co_return "reply:" + line.toUtf8();
}

// Answers "quick" on the connection's thread, in two parts.
std::optional<QByteArrayList> answerQuickly(QByteArrayView line) {
    if (line == "quick") {
        return QByteArrayList{"fast:", "quick"};
    }
    return std::nullopt;
}

class MCPSocketListenerTest : public ::testing::Test {
protected:
    MCPSocketListenerTest()
        : path(test::TestHome::path() + "/mcp.sock") {}

    ~MCPSocketListenerTest() override {
        if (listener) {
            listener->stop();
        }
    }

    void startListening(MCPSocketListener::Limits limits = {},
                        MCPSocketListener::QuickAnswer quick = {}) {
        // The callbacks keep the log alive: a connection may end after its test.
        listener = MCPSocketListener::create(
            path,
            [log = log](int connection, QString line) {
                log->handled.append(QString::number(connection) + ":" + line);
                if (line == QLatin1String("held")) {
                    return answerWhenReleased(log, line);
                }
                return answer(connection, line);
            },
            [log = log](int connection) { log->closed.append(connection); }, limits);
        listener->setQuickAnswer(std::move(quick));
        listener->start();
    }

    // Sends bytes on a new connection, closes the sending side and reads every reply.
    QByteArray exchange(const QByteArray& bytes) {
        return whileServing([this, bytes] {
            const int fd = MCPSocket::connectSocket(path);
            MCPSocket::writeAll(bytes, fd);
            ::shutdown(fd, SHUT_WR);
            const QByteArray replies = test::readToEnd(fd);
            ::close(fd);
            return replies;
        });
    }

    QString path;
    std::shared_ptr<MCPSocketListener> listener;
    struct Log {
        QStringList handled;
        QList<int> closed;
        // "held" is being answered, and may now be.
        test::Latch heldAsked;
        test::Latch heldReleased;
    };

    static QCoro::Task<std::optional<QByteArray>> answerWhenReleased(std::shared_ptr<Log> log,
                                                                     QString line) {
        log->heldAsked.countDown();
        while (!log->heldReleased.isOpen()) {
            co_await sleepFor(0.001);
        }
        co_return "reply:" + line.toUtf8();
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    QStringList& handled = log->handled;
    QList<int>& closed = log->closed;
};

TEST_F(MCPSocketListenerTest, AnswersEachLineInOrder) {
    startListening();
    const QByteArray replies =
        exchange("first\r\nsecond\n   \nquiet\n\xff\xfe bytes\n\n  last without newline  ");
    EXPECT_EQ(replies.toStdString(), "reply:first\nreply:second\nreply:\xef\xbf\xbd\xef\xbf\xbd "
                                     "bytes\nreply:last without newline\n");
    EXPECT_EQ(handled, QStringList({"1:first", "1:second", "1:quiet",
                                    QString("1:\uFFFD\uFFFD bytes"), "1:last without newline"}));
}

TEST_F(MCPSocketListenerTest, KeepsQuickRepliesBehindEarlierOnes) {
    startListening({}, answerQuickly);
    // Sent together, and with the quick line arriving while the one before it is still being
    // answered: either way it is answered in its turn.
    EXPECT_EQ(exchange("first\nquick\n\nquiet\n second\n quick \nquick").toStdString(),
              "reply:first\nfast:quick\nreply:second\nfast:quick\nfast:quick\n");
    const QByteArray replies = whileServing([this] {
        const int fd = MCPSocket::connectSocket(path);
        MCPSocket::writeAll("held\n", fd);
        EXPECT_TRUE(log->heldAsked.wait());
        MCPSocket::writeAll("quick\nlast\n", fd);
        ::shutdown(fd, SHUT_WR);
        log->heldReleased.countDown();
        const QByteArray replies = test::readToEnd(fd);
        ::close(fd);
        return replies;
    });
    EXPECT_EQ(replies.toStdString(), "reply:held\nfast:quick\nreply:last\n");
    EXPECT_EQ(handled, QStringList({"1:first", "1:quiet", "1:second", "2:held", "2:last"}));
}

TEST_F(MCPSocketListenerTest, WritesRepliesLargerThanTheSocketBuffersWhole) {
    startListening({}, answerQuickly);
    // The client reads only once it has sent everything, and then a little at a time.
    const QByteArray replies = exchange("big\nquick\nbig\nlast\n");
    const QByteArray big(bigReplyBytes, 'b');
    EXPECT_TRUE(replies == big + "\nfast:quick\n" + big + "\nreply:last\n")
        << replies.size() << " bytes";
}

TEST_F(MCPSocketListenerTest, OwnsAPrivateSocketFile) {
    // A socket file left behind by an earlier run does not block the start.
    const auto leftover = std::get<UnixSocket::Listening>(UnixSocket::listenAt(path, 1));
    ::close(leftover.fd);
    startListening();

    struct stat status {};
    ASSERT_EQ(::stat(path.toUtf8().constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(MCPSocketListenerTest, NumbersConnectionsAndReportsTheirEnd) {
    startListening();
    EXPECT_EQ(exchange("a\n").toStdString(), "reply:a\n");
    EXPECT_EQ(exchange("b\n").toStdString(), "reply:b\n");
    EXPECT_EQ(handled, QStringList({"1:a", "2:b"}));
    ASSERT_TRUE(test::waitUntil([&] { return closed.size() == 2; }));
    EXPECT_EQ(closed, QList<int>({1, 2}));
}

TEST_F(MCPSocketListenerTest, TellsWhyBeforeDroppingAConnectionWhoseLineIsTooLong) {
    startListening();
    const QByteArray huge(MCPSocket::maxLineBytes + 1, 'x');
    const QByteArray replies = whileServing([this, huge] {
        const int fd = MCPSocket::connectSocket(path);
        // The listener may hang up before everything is sent.
        MCPSocket::writeAll(huge + "\nnext\n", fd);
        const QByteArray rest = test::readToEnd(fd);
        ::close(fd);
        return rest;
    });
    EXPECT_EQ(replies.toStdString(),
              R"({"error":{"code":-32600,"message":"The request is longer than Vantora's MCP )"
              R"(server accepts (16 MiB)."},"id":null,"jsonrpc":"2.0"})"
              "\n");
    EXPECT_TRUE(handled.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return closed == QList<int>{1}; }));
    // The listener itself goes on.
    EXPECT_EQ(exchange("after\n").toStdString(), "reply:after\n");
}

TEST_F(MCPSocketListenerTest, SurvivesAPeerThatLeavesBeforeItsReply) {
    startListening();
    whileServing([this] {
        const int fd = MCPSocket::connectSocket(path);
        MCPSocket::writeAll("slow\n", fd);
        ::close(fd);
        return 0;
    });
    ASSERT_TRUE(test::waitUntil([&] { return closed == QList<int>{1}; }));
    EXPECT_EQ(handled, QStringList({"1:slow"}));
    EXPECT_EQ(exchange("again\n").toStdString(), "reply:again\n");
}

TEST_F(MCPSocketListenerTest, StopEndsEveryConnection) {
    startListening();
    std::array<int, 2> fds{};
    whileServing([&] {
        for (int& fd : fds) {
            fd = MCPSocket::connectSocket(path);
            MCPSocket::writeAll("hello\n", fd);
            test::readReplyLines(fd, 1);
        }
        return 0;
    });
    listener->stop();
    for (int fd : fds) {
        EXPECT_TRUE(test::readToEnd(fd).isEmpty());
        ::close(fd);
    }
    ASSERT_TRUE(test::waitUntil([&] { return closed.size() == 2; }));
    EXPECT_FALSE(QFileInfo::exists(path));
    try {
        MCPSocket::connectSocket(path);
        FAIL() << "connected to a stopped listener";
    } catch (const MCPSocket::Failure& failure) {
        EXPECT_EQ(failure.kind(), MCPSocket::Failure::Kind::System);
        EXPECT_TRUE(failure.message().startsWith("connect failed: ")) << failure.what();
    }
}

TEST_F(MCPSocketListenerTest, KeepsAcceptingAfterRunningOutOfDescriptors) {
    startListening();
    const sockaddr_un address = MCPSocket::socketAddress(path);
    const int early = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(early, 0);
    test::WarningWatch warnings;
    test::DescriptorExhaustion exhaustion;
    // Connecting takes no new descriptor here, but accepting it takes one in the listener.
    ASSERT_EQ(::connect(early, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(test::waitUntil([&] { return warnings.sawWarning(); }));
    exhaustion.release();

    // The peer that waited through the shortage is served, and so are new ones.
    const QByteArray reply = whileServing([early] {
        MCPSocket::writeAll("waited\n", early);
        return test::readReplyLines(early, 1);
    });
    ::close(early);
    EXPECT_EQ(reply.toStdString(), "reply:waited\n");
    EXPECT_EQ(exchange("later\n").toStdString(), "reply:later\n");
}

TEST_F(MCPSocketListenerTest, TurnsAwayConnectionsPastTheLimit) {
    startListening({.connections = 2});
    std::array<int, 2> open{};
    whileServing([&] {
        for (int& fd : open) {
            fd = MCPSocket::connectSocket(path);
            MCPSocket::writeAll("hello\n", fd);
            test::readReplyLines(fd, 1);
        }
        return 0;
    });
    const QByteArray refusal = exchange("third\n");
    EXPECT_EQ(refusal.toStdString(),
              R"({"error":{"code":-32000,"message":"Vantora's MCP server has too many )"
              R"(connections. Close one and try again."},"id":null,"jsonrpc":"2.0"})"
              "\n");
    EXPECT_EQ(handled, QStringList({"1:hello", "2:hello"}));

    // A place freed is a place for the next peer.
    ::close(open[0]);
    ASSERT_TRUE(test::waitUntil([&] { return closed == QList<int>{1}; }));
    EXPECT_EQ(exchange("fourth\n").toStdString(), "reply:fourth\n");
    ::close(open[1]);
}

TEST_F(MCPSocketListenerTest, BoundsTheBytesHeldOverAllConnections) {
    // Each partial line fits the line limit alone, but not both together.
    startListening({.bufferedBytes = 1024 * 1024});
    const QByteArray part(900 * 1024, 'x');
    std::array<int, 2> fds{};
    for (int& fd : fds) {
        fd = MCPSocket::connectSocket(path);
    }
    std::array<QByteArray, 2> replies;
    // Neither line ends before both halves are in: the socket buffers hold far less than a
    // half, so the listener then holds more than its bound unless it turns one away.
    std::latch bothSent(2);
    whileServing([&] {
        std::array<std::thread, 2> senders;
        for (size_t index = 0; index < fds.size(); ++index) {
            senders[index] = std::thread([&, index] {
                MCPSocket::writeAll(part, fds[index]);
                bothSent.arrive_and_wait();
                MCPSocket::writeAll("\nping\n", fds[index]);
                ::shutdown(fds[index], SHUT_WR);
                replies[index] = test::readToEnd(fds[index]);
            });
        }
        for (std::thread& sender : senders) {
            sender.join();
        }
        return 0;
    });
    for (int fd : fds) {
        ::close(fd);
    }
    const std::string refusal = R"({"error":{"code":-32000,"message":"Vantora's MCP server has )"
                                R"(too many requests waiting. Try again shortly."},"id":null,)"
                                R"("jsonrpc":"2.0"})"
                                "\n";
    const std::string answered = "reply:" + part.toStdString() + "\nreply:ping\n";
    // Whichever went past the bound is turned away; when both reach for the last bytes at the
    // same moment both may be, but a connection is never answered only in part.
    int refused = 0;
    for (const QByteArray& reply : replies) {
        if (reply.toStdString() == refusal) {
            ++refused;
        } else {
            EXPECT_TRUE(reply.toStdString() == answered) << "a connection got a partial answer";
        }
    }
    EXPECT_GE(refused, 1);
}

TEST_F(MCPSocketListenerTest, HangsUpOnOtherUsers) {
    if (const QString why = test::whyNoOtherUser(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    startListening();
    // Open the folder and socket to everyone, so that only the peer check stands in the way.
    ASSERT_EQ(::chmod(test::TestHome::path().toUtf8().constData(), 0711), 0);
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0666), 0);
    const int outcome = whileServing([this] { return test::peerAsAnotherUser(path, "hello\n"); });
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(handled.isEmpty());
    // The refused peer never counted as a connection.
    EXPECT_EQ(exchange("mine\n").toStdString(), "reply:mine\n");
    EXPECT_EQ(handled, QStringList({"1:mine"}));
}

TEST_F(MCPSocketListenerTest, RefusesPathsTooLongForTheSocketAddress) {
    const QString folder = test::TestHome::path() + "/";
    const QString fits = folder + QString(107 - folder.toUtf8().size(), 'f');
    const QString tooLong = fits + "g";
    ASSERT_EQ(fits.toUtf8().size(), 107);

    path = fits;
    startListening();
    EXPECT_TRUE(QFileInfo::exists(fits));

    auto refused = MCPSocketListener::create(tooLong, answer, {});
    try {
        refused->start();
        FAIL() << "a 108-byte path was accepted";
    } catch (const MCPSocket::Failure& failure) {
        EXPECT_EQ(failure.message(),
                  "The socket path is too long for Linux (108 bytes): " + tooLong);
    }
    EXPECT_FALSE(QFileInfo::exists(tooLong));
}

// Whatever else sits at the path is the user's: the start refuses it and nothing removes it.
TEST_F(MCPSocketListenerTest, NeverRemovesWhatItDidNotMake) {
    const QString elsewhere = test::TestHome::path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QList<std::function<bool()>> makers = {
        [&] { return QFile(path).open(QIODevice::WriteOnly); },
        [&] { return QDir().mkdir(path); },
        [&] { return QFile::link(elsewhere, path); },
        [&] { return ::mkfifo(path.toUtf8().constData(), 0600) == 0; },
    };
    for (qsizetype index = 0; index < makers.size(); ++index) {
        ASSERT_TRUE(makers[index]()) << index;
        MCPSocketListener::create(path, answer, {})->stop();
        auto refused = MCPSocketListener::create(path, answer, {});
        try {
            refused->start();
            ADD_FAILURE() << "started over what was there, case " << index;
        } catch (const MCPSocket::Failure& failure) {
            EXPECT_EQ(failure.message().toStdString(), "bind failed: File exists") << index;
        }
        refused->stop();
        struct stat status {};
        EXPECT_EQ(::lstat(path.toUtf8().constData(), &status), 0) << index;
        EXPECT_FALSE(S_ISSOCK(status.st_mode)) << index;
        EXPECT_TRUE(QDir(elsewhere).exists());
        if (!QFile::remove(path)) {
            QDir().rmdir(path);
        }
    }
    // Stopping leaves a socket that another listener made in the meantime.
    startListening();
    ASSERT_EQ(::unlink(path.toUtf8().constData()), 0);
    const auto other = std::get<UnixSocket::Listening>(UnixSocket::listenAt(path, 1));
    listener->stop();
    struct stat status {};
    EXPECT_EQ(::lstat(path.toUtf8().constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    ::close(other.fd);
}

TEST(MCPSocketTest, WaitsOnDescriptorsThatWouldBlock) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    for (int fd : pair) {
        ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
    }
    // The reader finds nothing at first and the writer more than the buffer takes; neither
    // takes that for the end.
    const QByteArray big(bigReplyBytes, 'w');
    QStringList lines;
    std::thread reader([&] {
        MCPSocket::readLines(pair[1], [&](const QString& line) { lines.append(line); });
    });
    const QByteArray parts[] = {big, MCPSocket::newline(), "end", MCPSocket::newline()};
    EXPECT_TRUE(MCPSocket::writeParts(parts, pair[0]));
    ::shutdown(pair[0], SHUT_WR);
    reader.join();
    ::close(pair[0]);
    ::close(pair[1]);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0] == QString::fromLatin1(big));
    EXPECT_EQ(lines[1], "end");
}

TEST(MCPSocketTest, ReadLinesStopsAtTheLineLimit) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    MCPSocket::writeAll("12345\n123456\nlater\n", pair[0]);
    ::close(pair[0]);
    QStringList lines;
    const MCPSocket::ReadEnd end = MCPSocket::readLines(
        pair[1], [&](const QString& line) { lines.append(line); }, 5);
    ::close(pair[1]);
    EXPECT_EQ(end, MCPSocket::ReadEnd::LineTooLong);
    EXPECT_EQ(lines, QStringList({"12345"}));
}

} // namespace
