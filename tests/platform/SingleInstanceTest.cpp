#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/AppPaths.h"
#include "platform/InstanceFile.h"
#include "platform/SingleInstance.h"
#include "platform/UnixSocket.h"
#include "support/DescriptorExhaustion.h"
#include "support/OtherUserPeer.h"
#include "support/ScopedVariable.h"
#include "support/WaitUntil.h"
#include "support/WarningWatch.h"
#include "support/FileMode.h"

using namespace vantora;

namespace {

const char* const childFolderVariable = "VANTORA_TEST_SECOND_START_FOLDER";
const char* const childInstanceFileVariable = "VANTORA_TEST_SECOND_START_INSTANCE_FILE";
const char* const childBoundVariable = "VANTORA_TEST_SECOND_START_BOUND";
const char* const childDataVariable = "VANTORA_TEST_SECOND_START_DATA";
// A second start's bound here: a first copy that answers at all answers long before it, also
// with many checked test programs sharing one core.
constexpr int patientMilliseconds = 60000;
const QStringList handedOver = {QStringLiteral("vantora://auth?code=1"), QStringLiteral("é")};


sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    return address;
}

// A connection that sends nothing; -1 while the listener's queue is full.
int connectIdle(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True once the other end has hung up.
bool hungUp(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// Starts this test program again as a second start (with the runtime folder, and the instance
// file and data folder when given) that hands its words to the first copy, keeping the first
// copy's event loop running; its exit code (0 when the hand-over was taken within the bound).
int handOverFromAnotherProcess(const QString& folder, const QString& instanceFile = {},
                               const QString& data = {},
                               int boundMilliseconds = patientMilliseconds) {
    QProcess second;
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childFolderVariable), folder);
    environment.insert(QString::fromLatin1(childInstanceFileVariable), instanceFile);
    environment.insert(QString::fromLatin1(childBoundVariable), QString::number(boundMilliseconds));
    environment.insert(QString::fromLatin1(childDataVariable), data);
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstanceSecondStart.*")});
    loop.exec();
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

// Receives what later starts hand over.
struct Receiver {
    explicit Receiver(SingleInstance& instance) {
        QObject::connect(&instance, &SingleInstance::requestReceived,
                         [this](const QStringList& request) { received.append(request); });
    }
    QList<QStringList> received;
};

} // namespace

// Runs only inside the second process that the hand-over tests start.
TEST(SingleInstanceSecondStart, HandsItsRequestToTheFirst) {
    const QString folder = qEnvironmentVariable(childFolderVariable);
    if (folder.isEmpty()) {
        GTEST_SKIP() << "started by SingleInstanceTest only";
    }
    SingleInstance second(folder);
    if (const QString data = qEnvironmentVariable(childDataVariable); !data.isEmpty()) {
        second.guardFolder(data);
    }
    if (const QString file = qEnvironmentVariable(childInstanceFileVariable); !file.isEmpty()) {
        second.guardInstanceFile(file);
    }
    const int bound = qEnvironmentVariableIntValue(childBoundVariable);
    EXPECT_EQ(second.claimOrHandOver(handedOver, bound > 0 ? bound : patientMilliseconds),
              std::optional(HandOverOutcome::Taken));
}

TEST(SingleInstanceTest, ASecondProcessHandsOverAndTheFirstReceives) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    EXPECT_EQ(handOverFromAnotherProcess(dir.path()), 0);
    EXPECT_EQ(receiver.received, QList<QStringList>{handedOver});
}

// The folder, the lock and the socket are the user's alone, also when an earlier version made
// them open to others.
TEST(SingleInstanceTest, ItsFilesAreTheUsersAlone) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Vantora"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    SingleInstance first(folder);
    QFile lock(first.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    ASSERT_EQ(::chmod(QFile::encodeName(first.lockPath()).constData(), 0644), 0);

    ASSERT_TRUE(first.claim());
    EXPECT_EQ(test::fileModeOf(folder) & 07777, 0700u);
    EXPECT_EQ(test::fileModeOf(first.lockPath()) & 07777, 0600u);
    EXPECT_TRUE(S_ISSOCK(test::fileModeOf(first.socketPath())));
    EXPECT_EQ(test::fileModeOf(first.socketPath()) & 0777, 0600u);
}

TEST(SingleInstanceTest, TheLockPassesOnWhenTheFirstEnds) {
    QTemporaryDir dir;
    {
        SingleInstance first(dir.path());
        ASSERT_TRUE(first.claim());
        SingleInstance second(dir.path());
        EXPECT_FALSE(second.claim());
    }
    SingleInstance again(dir.path());
    EXPECT_TRUE(again.claim());
    // Where no copy holds anything, a start is told so at once.
    EXPECT_EQ(SingleInstance(QDir(dir.path()).filePath("elsewhere")).handOver({"x"}),
              HandOverOutcome::Ended);
}

// A lock file whose holder is gone, whatever it says, is taken at once; something other than
// a file in its place (or other than a socket in the socket's) is kept under another name and
// never waited on.
TEST(SingleInstanceTest, ALockWithoutALiveHolderIsTakenAtOnce) {
    const QString outside = QDir::temp().filePath(QStringLiteral("vantora-lock-target"));
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;
    };
    const QList<Case> cases = {
        {"junk", [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write("\x01\xff junk") > 0;
         }},
        {"a dead process's lock", [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write("999999999\nVantora\nhost\n") > 0;
         }},
        {"an empty file", [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly);
         }},
        {"a pipe", [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
        {"a folder in the socket's place", [](const QString& path) {
             return QDir().mkdir(QFileInfo(path).dir().filePath(QStringLiteral("Vantora.socket")));
         }},
        {"a link", [&](const QString& path) {
             QFile target(outside);
             return target.open(QIODevice::WriteOnly) && target.write("keep") == 4 &&
                    QFile::link(outside, path);
         }},
        {"a link to nothing", [](const QString& path) {
             return QFile::link(path + QStringLiteral(".gone"), path);
         }},
        {"a link to nothing in the socket's place", [](const QString& path) {
             return QFile::link(path + QStringLiteral(".gone"),
                                QFileInfo(path).dir().filePath(QStringLiteral("Vantora.socket")));
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        ASSERT_TRUE(c.make(first.lockPath())) << c.what;
        EXPECT_TRUE(first.claim()) << c.what;
        EXPECT_TRUE(S_ISREG(test::fileModeOf(first.lockPath()))) << c.what;
        EXPECT_TRUE(S_ISSOCK(test::fileModeOf(first.socketPath()))) << c.what;
        SingleInstance second(dir.path());
        EXPECT_FALSE(second.claim()) << c.what;
    }
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("keep"));
    target.remove();
}

TEST(SingleInstanceTest, MalformedRequestsAreDropped) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    for (const QByteArray& bytes :
         {QByteArray("{\"a\":1}\n"), QByteArray("[1,2]\n"), QByteArray("[\"a\\q\"]\n")}) {
        QLocalSocket socket;
        QEventLoop loop;
        QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        socket.connectToServer(first.socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        socket.flush();
        loop.exec();
    }
    EXPECT_TRUE(receiver.received.isEmpty());
}

// A request is taken once its line is whole, however it was cut on the way, and still when its
// sender hangs up as soon as it is sent.
TEST(SingleInstanceTest, ARequestInPiecesOrFromAPeerThatLeftIsTaken) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    const struct {
        QList<QByteArray> pieces;
        bool leaves;
        QStringList request;
    } cases[] = {
        {{"[\"one", "\",\"two\"", "]\n"}, false, {QStringLiteral("one"), QStringLiteral("two")}},
        {{"[\"left\"]\n"}, true, {QStringLiteral("left")}},
        {{"[\"cut", "\"]\n"}, true, {QStringLiteral("cut")}},
    };
    QList<QStringList> expected;
    for (const auto& sent : cases) {
        int fd = -1;
        ASSERT_TRUE(test::waitUntil([&] { return (fd = connectIdle(first.socketPath())) >= 0; }));
        for (const QByteArray& piece : sent.pieces) {
            // Each piece before the last reaches the running copy on a turn of its own; the
            // last may come with the hang-up.
            if (&piece != &sent.pieces.first()) {
                QCoreApplication::processEvents();
            }
            ASSERT_EQ(::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL),
                      piece.size());
        }
        if (sent.leaves) {
            ::close(fd);
        }
        expected.append(sent.request);
        EXPECT_TRUE(test::waitUntil([&] { return receiver.received.size() == expected.size(); }))
            << sent.pieces.join().constData();
        if (!sent.leaves) {
            EXPECT_TRUE(test::waitUntil([&] { return hungUp(fd); }));
            ::close(fd);
        }
    }
    EXPECT_EQ(receiver.received, expected);
}

// Idle peers far past the limit take no real start's place: each new one closes the oldest.
TEST(SingleInstanceTest, IdlePeersPastTheLimitKeepNoStartOut) {
    QTemporaryDir dir;
    SingleInstance first(dir.path(), nullptr, {.connections = 4, .deadlineMilliseconds = 600000});
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    std::vector<int> idle;
    for (int n = 0; n < 200; ++n) {
        int fd = -1;
        ASSERT_TRUE(test::waitUntil([&] { return (fd = connectIdle(first.socketPath())) >= 0; }));
        idle.push_back(fd);
    }
    EXPECT_EQ(handOverFromAnotherProcess(dir.path()), 0);
    EXPECT_EQ(receiver.received, QList<QStringList>{handedOver});
    // All but the three newest were closed to make room; those three are still held.
    for (size_t n = 0; n < idle.size(); ++n) {
        EXPECT_EQ(hungUp(idle[n]), n + 3 < idle.size()) << n;
        ::close(idle[n]);
    }
}

// A peer that does not send its request in time is hung up on.
TEST(SingleInstanceTest, APeerThatSendsNothingIsHungUpOn) {
    QTemporaryDir dir;
    SingleInstance first(dir.path(), nullptr, {.deadlineMilliseconds = 50});
    ASSERT_TRUE(first.claim());
    int quiet = -1;
    ASSERT_TRUE(test::waitUntil([&] { return (quiet = connectIdle(first.socketPath())) >= 0; }));
    int partial = -1;
    ASSERT_TRUE(test::waitUntil([&] { return (partial = connectIdle(first.socketPath())) >= 0; }));
    ASSERT_EQ(::send(partial, "[\"half", 6, MSG_NOSIGNAL), 6);
    EXPECT_TRUE(test::waitUntil([&] { return hungUp(quiet) && hungUp(partial); }));
    ::close(quiet);
    ::close(partial);
}

// Out of descriptors, the running copy keeps its socket and serves the waiting peer once some
// are free; its listening socket failing, it listens again.
TEST(SingleInstanceTest, KeepsHandingOverAfterTheSystemFails) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    // A hand-over before the shortage as well: the sanitizers' own checks need descriptors too,
    // and they look at each kind of object only the first time it is used.
    EXPECT_EQ(handOverFromAnotherProcess(dir.path()), 0);
    const int early = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(early, 0);
    {
        test::WarningWatch warnings;
        test::DescriptorExhaustion exhaustion;
        // Connecting takes no new descriptor here, but accepting it takes one in the listener.
        const sockaddr_un address = addressOf(first.socketPath());
        ASSERT_EQ(::connect(early, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                  0);
        ASSERT_TRUE(test::waitUntil([&] { return warnings.sawWarning(); }));
    }
    EXPECT_TRUE(S_ISSOCK(test::fileModeOf(first.socketPath())));
    ASSERT_EQ(::send(early, "[\"waited\"]\n", 11, MSG_NOSIGNAL), 11);
    ASSERT_TRUE(test::waitUntil([&] { return receiver.received.size() == 2; }));
    EXPECT_EQ(receiver.received.value(1), QStringList{"waited"});
    ::close(early);

    // The listening socket is found by its address and shut behind the instance's back.
    const QByteArray path = QFile::encodeName(first.socketPath());
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_un bound{};
        socklen_t size = sizeof bound;
        int listening = 0;
        socklen_t flagSize = sizeof listening;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) == 0 &&
            bound.sun_family == AF_UNIX && path == bound.sun_path &&
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagSize) == 0 &&
            listening) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    EXPECT_EQ(handOverFromAnotherProcess(dir.path()), 0);
    EXPECT_EQ(receiver.received.size(), 3);
}

TEST(SingleInstanceTest, HangsUpOnOtherUsers) {
    if (const QString why = test::whyNoOtherUser(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    // Open the folder and socket to everyone, so that only the peer check stands in the way.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(first.socketPath()).constData(), 0666), 0);
    // The running copy is served on this thread while the peer waits on another.
    auto peer = std::async(std::launch::async, [path = first.socketPath()] {
        return test::peerAsAnotherUser(path, "[\"x\"]\n");
    });
    ASSERT_TRUE(test::waitUntil([&] {
        return peer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(peer.get(), 0);
    EXPECT_TRUE(receiver.received.isEmpty());
}

// A copy started with another runtime folder (another session's, say) finds the data folder
// held and does not open the same store beside the first.
TEST(SingleInstanceTest, TheGuardedDataFolderKeepsACopyWithAnotherRuntimeFolderOut) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    SingleInstance first(dir.filePath(QStringLiteral("one")));
    first.guardFolder(data);
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(SingleInstance::isRunning(data));
    SingleInstance second(dir.filePath(QStringLiteral("two")));
    second.guardFolder(data);
    EXPECT_FALSE(second.claim());
    // What it took on the way is let go: a third start in its runtime folder is not kept out.
    SingleInstance third(dir.filePath(QStringLiteral("two")));
    EXPECT_TRUE(third.claim());
}

// Something other than a folder where a folder must be locked is named before any claim, which
// could not lock it and would take the failure for a running copy. A link is the data folder's
// way to live elsewhere, but never the runtime folder's.
TEST(SingleInstanceTest, NamesAFolderThatIsNoFolder) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QFile::link(folder, link));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString throughFile = file + QStringLiteral("/Vantora");
    struct Case {
        QString runtime;
        QString data;
        QString blocked;
    };
    const Case cases[] = {
        {missing, missing + QStringLiteral("-data"), QString()},
        {folder, link, QString()},
        {missing, file, file},
        {missing, throughFile, throughFile},
        {file, folder, file},
        {link, folder, link},
    };
    for (const Case& c : cases) {
        SingleInstance instance(c.runtime);
        instance.guardFolder(c.data);
        EXPECT_EQ(instance.blockedFolder().toStdString(), c.blocked.toStdString())
            << c.runtime.toStdString() << " " << c.data.toStdString();
    }
}

// A start whose runtime and data folders are not the first copy's (the first's were removed or
// renamed since, or the start comes from a session without the runtime folder) finds the first
// by its instance file and hands over to it, and what it took on the way is let go.
TEST(SingleInstanceTest, ACopyIsFoundByItsInstanceFileWhateverBecameOfItsFolders) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("instance"));
    EXPECT_FALSE(SingleInstance::holdsInstanceFile(file));
    SingleInstance first(dir.filePath(QStringLiteral("one")));
    first.guardFolder(dir.filePath(QStringLiteral("data")));
    first.guardInstanceFile(file);
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    EXPECT_TRUE(SingleInstance::holdsInstanceFile(file));
    SingleInstance second(dir.filePath(QStringLiteral("two")));
    second.guardFolder(dir.filePath(QStringLiteral("data.renamed")));
    second.guardInstanceFile(file);
    EXPECT_FALSE(second.claim());
    EXPECT_EQ(handOverFromAnotherProcess(dir.filePath(QStringLiteral("three")), file), 0);
    EXPECT_EQ(receiver.received, QList<QStringList>{handedOver});
    SingleInstance third(dir.filePath(QStringLiteral("two")));
    third.guardFolder(dir.filePath(QStringLiteral("data.renamed")));
    EXPECT_TRUE(third.claim());
}

// Anyone may take a free name: one that the instance file notes but another user holds is no
// copy's. The command line does not take it for a running copy, and a start claims at once.
TEST(SingleInstanceTest, ANameHeldByAnotherUserIsNoCopys) {
    if (const QString why = test::whyNoOtherUser(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("instance"));
    const QString name = InstanceFile::freshName();
    {
        InstanceFile earlier(file);
        ASSERT_EQ(earlier.lock(), InstanceFile::Lock::Taken);
        ASSERT_TRUE(earlier.noteName(name));
    }
    test::NameHeldByAnotherUser squatter(name);
    ASSERT_TRUE(squatter.held());
    EXPECT_FALSE(SingleInstance::holdsInstanceFile(file));
    SingleInstance first(dir.path());
    first.guardInstanceFile(file);
    EXPECT_EQ(first.claimOrHandOver({QStringLiteral("x")}), std::nullopt);
    Receiver receiver(first);
    EXPECT_EQ(handOverFromAnotherProcess(dir.filePath(QStringLiteral("two")), file), 0);
    EXPECT_EQ(receiver.received, QList<QStringList>{handedOver});
}

// Anyone may read the names taken in the system's abstract socket namespace (/proc/net/unix),
// and take one once it is free. Another user who takes the running copy's names once it ends
// keeps no later start from the user's next copy: a start from another runtime folder finds it
// at once and hands it its link. Nor can another user plant the instance file, or open it and
// hold its lock.
TEST(SingleInstanceTest, NamesAnotherUserLearnedAndTookKeepNoStartFromTheRunningCopy) {
    if (const QString why = test::whyNoOtherUser(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    QTemporaryDir dir;
    // A home others may enter and read, as many are.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) |
                                                      QFile::ExeOther | QFile::ReadOther));
    const test::ScopedVariable home("HOME", dir.path().toUtf8());
    const QString file = AppPaths::instanceFile();
    EXPECT_FALSE(test::openableByAnotherUser(file, O_WRONLY | O_CREAT | O_EXCL));
    const QString data = dir.filePath(QStringLiteral("data"));
    QStringList learned;
    {
        SingleInstance earlier(dir.filePath(QStringLiteral("one")));
        earlier.guardFolder(data);
        earlier.guardInstanceFile(file);
        ASSERT_TRUE(earlier.claim());
        EXPECT_FALSE(test::openableByAnotherUser(file, O_RDONLY));
        learned = test::abstractNamesOfThisProcess(QStringLiteral("vantora-"));
        ASSERT_FALSE(learned.isEmpty());
    }
    std::vector<std::unique_ptr<test::NameHeldByAnotherUser>> squatters;
    for (const QString& name : learned) {
        squatters.push_back(std::make_unique<test::NameHeldByAnotherUser>(name));
        ASSERT_TRUE(squatters.back()->held()) << name.toStdString();
    }

    SingleInstance first(dir.filePath(QStringLiteral("one")));
    first.guardFolder(data);
    first.guardInstanceFile(file);
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    EXPECT_EQ(handOverFromAnotherProcess(dir.filePath(QStringLiteral("two")), file, data), 0);
    EXPECT_EQ(receiver.received, QList<QStringList>{handedOver});
}

// The running copy ends while a start hands over to it: the start claims in its place and keeps
// its request, rather than wait for a copy that is gone and lose it.
TEST(SingleInstanceTest, AStartWhoseCopyEndsWhileItHandsOverBecomesTheRunningCopy) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("instance"));
    // The running copy: it holds the instance file, takes the start's connection, and ends.
    InstanceFile running(file);
    ASSERT_EQ(running.lock(), InstanceFile::Lock::Taken);
    const QString name = InstanceFile::freshName();
    const auto listening = UnixSocket::listenAtName(name, 4);
    ASSERT_TRUE(std::holds_alternative<UnixSocket::Listening>(listening));
    const int listeningFD = std::get<UnixSocket::Listening>(listening).fd;
    ASSERT_TRUE(running.noteName(name));
    std::thread ending([&running, listeningFD] {
        const int connection = ::accept(listeningFD, nullptr, nullptr);
        // Its name refuses every later connection from here on.
        ::shutdown(listeningFD, SHUT_RDWR);
        running.unlock();
        if (connection >= 0) {
            ::close(connection);
        }
    });

    SingleInstance start(dir.filePath(QStringLiteral("two")));
    start.guardInstanceFile(file);
    const std::optional<HandOverOutcome> outcome = start.claimOrHandOver(handedOver);
    // Should the start never have connected, the copy waiting for it is let go.
    ::shutdown(listeningFD, SHUT_RDWR);
    ending.join();
    ::close(listeningFD);
    EXPECT_EQ(outcome, std::nullopt);
    Receiver receiver(start);
    EXPECT_EQ(handOverFromAnotherProcess(dir.filePath(QStringLiteral("three")), file), 0);
    EXPECT_EQ(receiver.received, QList<QStringList>{handedOver});
}

// A request longer than a copy accepts is not sent; the start says why.
TEST(SingleInstanceTest, ARequestTooLongIsNotSent) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    const QString link = QStringLiteral("vantora://auth?code=") +
                         QString(int(SingleInstance::maximumRequestBytes), QLatin1Char('x'));
    EXPECT_EQ(SingleInstance(dir.path()).handOver({link}), HandOverOutcome::TooLong);
}

// The command line asks this before starting the program: a lock left by a copy that died must
// not look like a running copy, or the program would never be started again.
TEST(SingleInstanceTest, OnlyALiveHolderOfTheLockCountsAsRunning) {
    QTemporaryDir dir;
    EXPECT_FALSE(SingleInstance::isRunning(dir.path()));
    {
        SingleInstance first(dir.path());
        ASSERT_TRUE(first.claim());
        EXPECT_TRUE(SingleInstance::isRunning(dir.path()));
    }
    EXPECT_FALSE(SingleInstance::isRunning(dir.path()));

    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    gone.kill();
    ASSERT_TRUE(gone.waitForFinished());
    QFile stale(dir.filePath(QStringLiteral("Vantora.lock")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(pid) + "\nVantora\n\n");
    stale.close();
    EXPECT_FALSE(SingleInstance::isRunning(dir.path()));
}

// The running copy's files removed or replaced under it: the socket is made again so later
// starts still hand over, and a lock file gone does not let a second copy in.
TEST(SingleInstanceTest, ItsFilesTakenAwayAreMadeAgain) {
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> takeAway;
    };
    const QList<Case> cases = {
        {"removed", [](const QString& path) { return QFile::remove(path); }},
        {"replaced by a file", [](const QString& path) {
             QFile file(path);
             return QFile::remove(path) && file.open(QIODevice::WriteOnly) &&
                    file.write("junk") == 4;
         }},
        {"replaced by a link to nothing", [](const QString& path) {
             return QFile::remove(path) && QFile::link(path + QStringLiteral(".gone"), path);
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        ASSERT_TRUE(first.claim());
        Receiver receiver(first);
        ASSERT_TRUE(c.takeAway(first.socketPath())) << c.what;
        ASSERT_TRUE(c.takeAway(first.lockPath())) << c.what;

        SingleInstance second(dir.path());
        EXPECT_FALSE(second.claim()) << c.what;
        EXPECT_TRUE(SingleInstance::isRunning(dir.path())) << c.what;
        EXPECT_TRUE(test::waitUntil([&] {
            return S_ISSOCK(test::fileModeOf(first.socketPath())) &&
                   S_ISREG(test::fileModeOf(first.lockPath()));
        })) << c.what;
        EXPECT_EQ(handOverFromAnotherProcess(dir.path()), 0) << c.what;
        EXPECT_EQ(receiver.received, QList<QStringList>{handedOver}) << c.what;
    }
}

// Idle peers of the same user that keep reconnecting never refuse a real start, however often
// they fill the connections the copy holds.
TEST(SingleInstanceTest, AReconnectStormKeepsNoStartOut) {
    QTemporaryDir dir;
    SingleInstance first(dir.path(), nullptr, {.connections = 4, .deadlineMilliseconds = 600000});
    ASSERT_TRUE(first.claim());
    Receiver receiver(first);
    std::atomic<bool> stop = false;
    // Several peers at once, each holding a few connections a little and then letting go;
    // bounded, should the test end early. A pause between tries keeps the listener's queue full
    // without taking the core the first copy needs to answer (test programs may share one).
    const auto stormer = [&stop, path = first.socketPath()] {
        std::vector<int> held;
        for (int n = 0; n < 100000 && !stop; ++n) {
            if (const int fd = connectIdle(path); fd >= 0) {
                held.push_back(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (held.size() > 16) {
                ::close(held.front());
                held.erase(held.begin());
            }
        }
        for (const int fd : held) {
            ::close(fd);
        }
    };
    std::vector<std::future<void>> storm;
    for (int n = 0; n < 8; ++n) {
        storm.push_back(std::async(std::launch::async, stormer));
    }
    constexpr int starts = 10;
    int answered = 0;
    // A start pushed out tries again until its bound is over, and the storm outlasts it.
    for (int n = 0; n < starts; ++n) {
        answered += handOverFromAnotherProcess(dir.path()) == 0 ? 1 : 0;
    }
    stop = true;
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(storm.begin(), storm.end(), [](const std::future<void>& peer) {
            return peer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }));
    EXPECT_EQ(answered, starts);
    EXPECT_EQ(receiver.received.size(), starts);
}
