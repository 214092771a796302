#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/SingleInstance.h"

using namespace vantora;

namespace {

const char* const childFolderVariable = "VANTORA_TEST_SECOND_START_FOLDER";

} // namespace

// Runs only inside the second process that the hand-over test starts.
TEST(SingleInstanceSecondStart, HandsItsRequestToTheFirst) {
    const QString folder = qEnvironmentVariable(childFolderVariable);
    if (folder.isEmpty()) {
        GTEST_SKIP() << "started by SingleInstanceTest only";
    }
    SingleInstance second(folder);
    ASSERT_FALSE(second.claim());
    EXPECT_TRUE(second.handOver({QStringLiteral("vantora://auth?code=1"), QStringLiteral("é")}));
}

TEST(SingleInstanceTest, ASecondProcessHandsOverAndTheFirstReceives) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(QFile::permissions(first.socketPath()) & QFileDevice::ReadOwner);
    EXPECT_FALSE(QFile::permissions(first.socketPath()) & QFileDevice::ReadOther);

    QStringList received;
    QProcess second;
    QEventLoop loop;
    QObject::connect(&first, &SingleInstance::requestReceived,
                     [&](const QStringList& request) { received = request; });
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childFolderVariable), dir.path());
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstanceSecondStart.*")});
    loop.exec();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(received, QStringList({QStringLiteral("vantora://auth?code=1"), QStringLiteral("é")}));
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
    EXPECT_FALSE(SingleInstance(QDir(dir.path()).filePath("elsewhere")).handOver({"x"}, 200));
}

TEST(SingleInstanceTest, MalformedRequestsAreDropped) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    int received = 0;
    QObject::connect(&first, &SingleInstance::requestReceived, [&] { ++received; });
    for (const QByteArray& bytes : {QByteArray("{\"a\":1}\n"), QByteArray("[1,2]\n")}) {
        QLocalSocket socket;
        QEventLoop loop;
        QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        socket.connectToServer(first.socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        socket.flush();
        loop.exec();
    }
    EXPECT_EQ(received, 0);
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
