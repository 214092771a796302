#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/AppPaths.h"
#include "support/FileMode.h"
#include "support/ScopedVariable.h"

using namespace vantora;

using test::ScopedVariable;

// The lock and socket that keep the program to one running copy go where nothing done to the
// data folder takes them along, and never into a folder someone else could reach.
TEST(AppPathsTest, TheRuntimeFolderIsOutsideTheDataFolderAndTheUsersAlone) {
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_TRUE(QDir().mkdir(temporary));
    ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const ScopedVariable temporaryVariable("TMPDIR", QFile::encodeName(temporary));
    const QString own = temporary + QStringLiteral("/vantora-") + QString::number(::geteuid());
    const auto modeOf = [](const QString& path) { return test::fileModeOf(path) & 07777; };

    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    EXPECT_EQ(AppPaths::runtime(), runtime + QStringLiteral("/Vantora"));
    EXPECT_EQ(modeOf(runtime + QStringLiteral("/Vantora")), 0700u);

    // A runtime folder others may enter, a relative one or none: the user's own folder in the
    // temporary folder, closed to others even where it was open.
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0755), 0);
    EXPECT_EQ(AppPaths::runtime(), own + QStringLiteral("/Vantora"));
    EXPECT_EQ(modeOf(own), 0700u);
    EXPECT_EQ(modeOf(own + QStringLiteral("/Vantora")), 0700u);
    runtimeVariable.set("runtime");
    EXPECT_EQ(AppPaths::runtime(), own + QStringLiteral("/Vantora"));
    runtimeVariable.set(QByteArray());
    EXPECT_EQ(AppPaths::runtime(), own + QStringLiteral("/Vantora"));

    // A link in the temporary folder's place may lead anywhere: the data folder is used, and
    // the user's folder the link leads to is not closed in its stead.
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QFile::link(runtime, own));
    EXPECT_EQ(AppPaths::runtime(), AppPaths::applicationSupport());
    EXPECT_EQ(modeOf(runtime), 0755u);
}

// A link planted in the program's folder's place, in the runtime folder or in the user's folder
// in the temporary folder while others could enter it, is never followed: the folder it leads
// to, which would pass for the program's but for its mode, keeps its mode and is not used.
TEST(AppPathsTest, ALinkInTheProgramsFolderPlaceIsNeverFollowed) {
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    const QString target = dir.filePath(QStringLiteral("target"));
    for (const QString& folder : {runtime, temporary, target}) {
        ASSERT_TRUE(QDir().mkdir(folder));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0755), 0);
    const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const ScopedVariable temporaryVariable("TMPDIR", QFile::encodeName(temporary));
    const QString own = temporary + QStringLiteral("/vantora-") + QString::number(::geteuid());
    const auto modeOf = [](const QString& path) { return test::fileModeOf(path) & 07777; };

    ASSERT_TRUE(QFile::link(target, runtime + QStringLiteral("/Vantora")));
    EXPECT_EQ(AppPaths::runtime(), own + QStringLiteral("/Vantora"));
    EXPECT_EQ(modeOf(target), 0755u);

    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
    ASSERT_TRUE(QFile::link(target, own + QStringLiteral("/Vantora")));
    EXPECT_EQ(AppPaths::runtime(), AppPaths::applicationSupport());
    EXPECT_EQ(modeOf(target), 0755u);
    EXPECT_EQ(modeOf(own), 0700u);
}

// A runtime folder too deep for a socket's address is passed over for one whose sockets a later
// start can reach.
TEST(AppPathsTest, ARuntimeFolderTooDeepForASocketIsPassedOver) {
    QTemporaryDir dir;
    QString runtime = dir.filePath(QStringLiteral("runtime"));
    while (QFile::encodeName(runtime).size() < 100) {
        runtime += QStringLiteral("/deeper");
    }
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QDir().mkdir(temporary));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const ScopedVariable temporaryVariable("TMPDIR", QFile::encodeName(temporary));
    EXPECT_EQ(AppPaths::runtime(), temporary + QStringLiteral("/vantora-") +
                                       QString::number(::geteuid()) + QStringLiteral("/Vantora"));
}
