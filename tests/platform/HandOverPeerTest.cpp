#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QPointer>

#include "platform/HandOverPeer.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

// A peer that streams far past what it may send is read no further than that (plus one read),
// however much already waits in the socket and however fast more comes.
TEST(HandOverPeerTest, APeerSendingTooMuchIsReadNoFurtherThanItMay) {
    constexpr qint64 maximum = 64 * 1024;
    constexpr qint64 sent = 2 * 1024 * 1024;
    int ends[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
    const QByteArray block(4096, 'x');

    // Filled before the first read, so that one read could take all of it at once.
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
    qint64 waiting = 0;
    while (::send(ends[1], block.constData(), size_t(block.size()), MSG_NOSIGNAL) > 0) {
        waiting += block.size();
    }
    ASSERT_GT(waiting, maximum + block.size());
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) & ~O_NONBLOCK), 0);
    // The rest comes as fast as it is taken, until the peer is hung up on.
    std::thread sender([fd = ends[1], &block, waiting] {
        for (qint64 total = waiting; total < sent; total += block.size()) {
            if (::send(fd, block.constData(), size_t(block.size()), MSG_NOSIGNAL) < 0) {
                return;
            }
        }
    });

    const QPointer<HandOverPeer> peer = new HandOverPeer(ends[0], maximum, nullptr);
    bool done = false;
    const auto read = [&] {
        peer->receive();
        done = peer->sentTooMuch() || peer->hasHungUp();
    };
    QObject::connect(peer, &HandOverPeer::readable, read);
    read();
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_TRUE(peer->sentTooMuch());
    EXPECT_LE(peer->bufferedBytes(), maximum + block.size());
    peer->close();
    ::shutdown(ends[1], SHUT_RDWR);
    sender.join();
    ::close(ends[1]);
    delete peer.data();
}

} // namespace
} // namespace vantora
