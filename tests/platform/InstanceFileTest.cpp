#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/AppPaths.h"
#include "platform/FileWriting.h"
#include "platform/InstanceFile.h"
#include "platform/SingleInstance.h"
#include "support/FileMode.h"
#include "support/OtherUserPeer.h"
#include "support/ScopedVariable.h"
#include "support/WaitUntil.h"
#include "support/WarningWatch.h"

using namespace vantora;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions mode) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.setPermissions(mode);
}

const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

// The file is made in the home, the user's alone, and notes the name of the copy that holds its
// lock; each copy notes a new one. An earlier version's file (its secret, kept the same way) is
// read as a name and written over.
TEST(InstanceFileTest, ItIsTheUsersAloneAndNotesTheNameOfTheCopyHoldingIt) {
    QTemporaryDir dir;
    const test::ScopedVariable home("HOME", dir.path().toUtf8());
    const QString path = AppPaths::instanceFile();
    EXPECT_EQ(QFileInfo(path).path(), dir.path());
    const QByteArray earlierSecret(32, 'a');
    ASSERT_TRUE(writeFile(path, earlierSecret, ownerOnly));

    InstanceFile running(path);
    InstanceFile later(path);
    EXPECT_EQ(later.name(), QStringLiteral("vantora-") + QString::fromLatin1(earlierSecret));
    ASSERT_EQ(running.lock(), InstanceFile::Lock::Taken);
    const QString name = InstanceFile::freshName();
    ASSERT_TRUE(running.noteName(name));
    EXPECT_EQ(later.name(), name);
    EXPECT_EQ(later.lock(), InstanceFile::Lock::HeldElsewhere);
    EXPECT_TRUE(later.isHeldElsewhere());
    EXPECT_FALSE(running.isHeldElsewhere());

    running.unlock();
    EXPECT_FALSE(later.isHeldElsewhere());
    ASSERT_EQ(later.lock(), InstanceFile::Lock::Taken);
    const QString next = InstanceFile::freshName();
    EXPECT_NE(next, name);
    ASSERT_TRUE(later.noteName(next));
    EXPECT_EQ(running.name(), next);
    EXPECT_EQ(test::fileModeOf(path), mode_t(S_IFREG | S_IRUSR | S_IWUSR));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});
}

// Something at the path that is not a private file of the user's own holds no start up (a pipe
// would wait in open() for a writer), is left as it is, and is said once in the log; the
// folders' locks alone then keep copies apart. A disk too full to note the name is said too.
TEST(InstanceFileTest, AFileNotPrivatelyTheUsersHoldsNoStartAndIsSaidOnce) {
    const QString outside = QDir::temp().filePath(QStringLiteral("vantora-instance-target"));
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;
        // Taken only where the file is the user's and the disk is full.
        bool fullDisk = false;
    };
    std::vector<Case> cases = {
        {"a pipe", [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
        {"a link to a private file", [&](const QString& path) {
             return writeFile(outside, QByteArray(32, 'b'), ownerOnly) &&
                    QFile::link(outside, path);
         }},
        {"a link to nothing", [](const QString& path) {
             return QFile::link(path + QStringLiteral(".gone"), path);
         }},
        {"open to others", [](const QString& path) {
             return writeFile(path, QByteArray(32, 'c'),
                              ownerOnly | QFile::ReadOther | QFile::ReadGroup);
         }},
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
        {"on a full disk", [](const QString&) { return true; }, true},
    };
    if (test::whyNoOtherUser().isEmpty()) {
        cases.push_back({"another user's", [](const QString& path) {
                             return writeFile(path, QByteArray(32, 'd'), ownerOnly) &&
                                    ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral(".vantora-instance"));
        ASSERT_TRUE(c.make(path));
        std::optional<FullDiskForTesting> fullDisk;
        if (c.fullDisk) {
            fullDisk.emplace(dir.path());
        }
        const mode_t before = test::fileModeOf(path);
        const QByteArray pathBytes = QFile::encodeName(path);
        test::WarningWatch warnings;

        // On a thread of its own, so that a wait in open() shows as a start that never ends.
        auto tried = std::async(std::launch::async, [&path] {
            InstanceFile file(path);
            const InstanceFile::Lock lock = file.lock();
            file.noteName(InstanceFile::freshName());
            file.name();
            file.isHeldElsewhere();
            return lock;
        });
        const bool ended = test::waitUntil(
            [&] { return tried.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        if (!ended) {
            // A start still waiting for a writer is let go, so that the test ends either way.
            ::close(::open(pathBytes.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(tried.get(),
                  c.fullDisk ? InstanceFile::Lock::Taken : InstanceFile::Lock::Unusable);
        EXPECT_EQ(warnings.warnings().filter(path).size(), 1)
            << warnings.warnings().join(QLatin1Char('\n')).toStdString();
        if (!c.fullDisk) {
            EXPECT_EQ(test::fileModeOf(path), before);
        }

        // The command line finds no copy there, and the folders' locks still keep a second
        // copy out.
        EXPECT_FALSE(SingleInstance::holdsInstanceFile(path));
        SingleInstance first(dir.filePath(QStringLiteral("runtime")));
        first.guardInstanceFile(path);
        EXPECT_TRUE(first.claim());
        SingleInstance second(dir.filePath(QStringLiteral("runtime")));
        second.guardInstanceFile(path);
        EXPECT_FALSE(second.claim());
        QDir().rmdir(path);
    }
    QFile::remove(outside);
}
