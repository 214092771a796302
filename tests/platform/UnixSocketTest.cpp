/*
 * Checks how a listening socket file is made at a path and removed again. listenAt returns either
 * a Listening, with an open descriptor and a record of its file, or a CallFailure with an errno
 * value. The caller closes the descriptor and hands the record to removeIfSame, which deletes the
 * file at the path if it is still the recorded one.
 */
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/UnixSocket.h"
#include "support/TestHome.h"
#include "support/FileMode.h"

using namespace vantora;

// Only a socket file that nobody serves is taken over; whatever else is at the path stays as
// it was, and the failure says why.
TEST(UnixSocketTest, ReplacesOnlyASocketNobodyServes) {
    const QString path = test::TestHome::path() + QStringLiteral("/app.sock");
    const QString target = test::TestHome::path() + QStringLiteral("/target");
    ASSERT_TRUE(QDir().mkdir(target));
    // make sets up what is at the path and returns a descriptor for the loop to close, -1 if there
    // is none, or -2 if the setup failed. An errorNumber of 0 means that listenAt must succeed.
    struct Case {
        const char* what;
        std::function<int()> make;
        int errorNumber;
    };
    const QList<Case> cases = {
        {"nothing", [] { return -1; }, 0},
        {"an earlier run's socket",
         [&] {
             ::close(std::get<UnixSocket::Listening>(UnixSocket::listenAt(path, 1)).fd);
             // Closing a listening descriptor does not unlink its file, so a socket nobody serves
             // is left at the path.
             return -1;
         },
         0},
        {"a socket being served",
         [&] { return std::get<UnixSocket::Listening>(UnixSocket::listenAt(path, 1)).fd; },
         EADDRINUSE},
        {"a file", [&] { return QFile(path).open(QIODevice::WriteOnly) ? -1 : -2; }, EEXIST},
        {"a folder", [&] { return QDir().mkdir(path) ? -1 : -2; }, EEXIST},
        {"a link", [&] { return QFile::link(target, path) ? -1 : -2; }, EEXIST},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) ? -2 : -1; },
         EEXIST},
    };
    for (const Case& c : cases) {
        const int served = c.make();
        ASSERT_NE(served, -2) << c.what;
        // The mode holds the file type as well as the permissions, so comparing it later shows
        // whether either changed. It is 0 when nothing is there.
        const mode_t before = test::fileModeOf(path);
        const auto listening = UnixSocket::listenAt(path, 1);
        if (c.errorNumber == 0) {
            ASSERT_TRUE(std::holds_alternative<UnixSocket::Listening>(listening)) << c.what;
            const UnixSocket::Listening socket = std::get<UnixSocket::Listening>(listening);
            EXPECT_TRUE(S_ISSOCK(test::fileModeOf(path))) << c.what;
            EXPECT_EQ(test::fileModeOf(path) & 0777, 0600u) << c.what;
            ::close(socket.fd);
            UnixSocket::removeIfSame(path, socket.file);
            EXPECT_EQ(test::fileModeOf(path), 0u) << c.what;
        } else {
            ASSERT_TRUE(std::holds_alternative<UnixSocket::CallFailure>(listening)) << c.what;
            EXPECT_EQ(std::get<UnixSocket::CallFailure>(listening).errorNumber, c.errorNumber)
                << c.what;
            EXPECT_EQ(test::fileModeOf(path), before) << c.what;
        }
        // The descriptor stays open until here. Closed before listenAt ran, it would leave a
        // socket nobody serves, and the expected EADDRINUSE would become a takeover.
        if (served >= 0) {
            ::close(served);
        }
        ::unlink(QFile::encodeName(path).constData());
        // The next case needs an empty path. unlink takes away a file, link, pipe or socket but
        // fails on a folder, which is left to rmdir. Both results are ignored because the path may
        // already be empty.
        QDir().rmdir(path);
    }
    EXPECT_TRUE(QDir(target).exists());
}

// Removing leaves a socket file that has taken the first one's place.
TEST(UnixSocketTest, RemovesOnlyTheFileItMade) {
    const QString path = test::TestHome::path() + QStringLiteral("/app.sock");
    const auto first = std::get<UnixSocket::Listening>(UnixSocket::listenAt(path, 1));
    // Frees the name while first.fd stays open, so the next call makes a different file at the
    // same path.
    ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    const auto second = std::get<UnixSocket::Listening>(UnixSocket::listenAt(path, 1));
    UnixSocket::removeIfSame(path, first.file);
    EXPECT_TRUE(S_ISSOCK(test::fileModeOf(path)));
    // The record now matches the file at the path, so this call does delete it.
    UnixSocket::removeIfSame(path, second.file);
    EXPECT_EQ(test::fileModeOf(path), 0u);
    ::close(first.fd);
    ::close(second.fd);
}
