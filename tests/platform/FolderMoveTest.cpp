/*
 * Checks moveFolderInto on real temporary folders: links on either side must not lead it to the
 * user's files, and an entry must keep its modification time on another file system. putEntry lays
 * out the files and movedContent reads them back afterwards. The second test needs /dev/shm to be
 * a different device from the usual temporary folder and is skipped otherwise.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/FolderMove.h"

using namespace vantora;

namespace {

// Makes the parent folders as needed and returns false when a step fails, so that callers can
// assert on it. The time is set while the file is still open, as setFileTime requires, and an age
// of 0 skips that step.
bool putEntry(const QString& path, const QByteArray& content, int ageSeconds = 0) {
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(content) != content.size()) {
        return false;
    }
    return ageSeconds == 0 ||
           file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                            QFileDevice::FileModificationTime);
}

// The marker makes a file that has gone missing differ from one that was emptied.
QByteArray movedContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Gives 0 when the path cannot be examined. Two paths with different results lie on different file
// systems.
dev_t deviceHolding(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
}

} // namespace

// The move takes only what is really inside the old folder and puts it only really inside the
// new one: a link on either side leads to the user's own files, which stay as they are.
TEST(FolderMoveTest, NeverReachesThroughALink) {
    // This folder is shared by the cases below, while each case gets a new work folder, so harm
    // done by one case is caught in that case's own round.
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(putEntry(user + QStringLiteral("/serp/a.json"), "user's a", 3600));
    ASSERT_TRUE(putEntry(user + QStringLiteral("/letter.txt"), "user's letter"));

    struct Case {
        const char* what;
        // Builds the starting layout of a case and returns false if that fails, so a broken setup
        // is not taken for a passed case.
        std::function<bool(const QString& from, const QString& to)> make;
    };
    const QList<Case> cases = {
        {"the old folder is a link", [&](const QString& from, const QString&) {
             return QFile::link(user, from);
         }},
        {"the old folder holds a link to a file", [&](const QString& from, const QString&) {
             return QDir().mkpath(from) &&
                    QFile::link(user + QStringLiteral("/letter.txt"),
                                from + QStringLiteral("/letter.txt"));
         }},
        {"the new folder is a link", [&](const QString& from, const QString& to) {
             // The entry has the same relative path as the user's serp/a.json but other content,
             // so a move that went through the link and overwrote the file would show.
             return putEntry(from + QStringLiteral("/serp/a.json"), "cache a") && QFile::link(user, to);
         }},
        {"a folder inside the new one is a link", [&](const QString& from, const QString& to) {
             return putEntry(from + QStringLiteral("/serp/a.json"), "cache a") && QDir().mkpath(to) &&
                    QFile::link(user + QStringLiteral("/serp"), to + QStringLiteral("/serp"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir work;
        const QString from = work.filePath(QStringLiteral("share/Vantora/cache"));
        const QString to = work.filePath(QStringLiteral("cache/Vantora"));
        // Only the parents are made here: some cases put a link at the folder's own path, and
        // QFile::link fails where something already exists.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(from).absolutePath()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
        ASSERT_TRUE(c.make(from, to));
        // The result is left unused because these cases judge only what happened to the user's
        // files, not whether the move counts as done.
        moveFolderInto(from, to);
        EXPECT_EQ(movedContent(user + QStringLiteral("/serp/a.json")), QByteArray("user's a"));
        EXPECT_EQ(movedContent(user + QStringLiteral("/letter.txt")), QByteArray("user's letter"));
        // The content checks cannot see additions, so the listings also catch an entry that was
        // put into the user's folders.
        EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("letter.txt"), QStringLiteral("serp")}));
        EXPECT_EQ(QDir(user + QStringLiteral("/serp")).entryList(QDir::Files),
                  QStringList{QStringLiteral("a.json")});
    }
}

// Moved to another file system, an entry keeps its age: a copy would otherwise make a stale
// entry look fresh.
TEST(FolderMoveTest, AnEntryKeepsItsTimeAcrossFileSystems) {
    QTemporaryDir here;
    const QString shm = QStringLiteral("/dev/shm");
    // Within one file system a rename keeps the time by itself, so the test would prove nothing
    // there.
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable() ||
        deviceHolding(shm) == deviceHolding(here.path())) {
        GTEST_SKIP() << "no second file system to move across";
    }
    QTemporaryDir there(shm + QStringLiteral("/vantora-move-XXXXXX"));
    ASSERT_TRUE(there.isValid());
    // The target is tried both absent and already holding a serp folder that the entry must be
    // merged into.
    for (const bool newFolderExists : {false, true}) {
        SCOPED_TRACE(newFolderExists ? "into a folder that exists" : "into a new folder");
        const QString from = there.filePath(QStringLiteral("old"));
        const QString to = here.filePath(newFolderExists ? QStringLiteral("existing")
                                                         : QStringLiteral("new"));
        ASSERT_TRUE(putEntry(from + QStringLiteral("/serp/a.json"), "stale", 7 * 86400));
        if (newFolderExists) {
            ASSERT_TRUE(QDir().mkpath(to + QStringLiteral("/serp")));
        }
        // The time is read from the file itself, so the comparison does not depend on the age that
        // was asked for.
        const QDateTime before =
            QFileInfo(from + QStringLiteral("/serp/a.json")).lastModified();
        EXPECT_TRUE(moveFolderInto(from, to));
        const QFileInfo moved(to + QStringLiteral("/serp/a.json"));
        ASSERT_TRUE(moved.exists());
        // Whole seconds are compared, so a difference in how finely the two file systems store
        // times does not matter.
        EXPECT_EQ(moved.lastModified().toSecsSinceEpoch(), before.toSecsSinceEpoch());
        // The old folder must be gone, which also lets the next round build it afresh under the
        // same name.
        EXPECT_FALSE(QFileInfo::exists(from));
    }
}
