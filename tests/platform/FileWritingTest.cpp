/*
 * Checks the file helpers against real files below the test home: atomic replacement, private
 * modes, links and pipes, a simulated full disk, moving bad files aside and judging path
 * components. Most tests write with writeFileAtomically and look at the result through QFile,
 * QFileInfo or lstat, so the writer is not judged by its own reader alone. The test of failed
 * saves listens to the shared OwnFileSaves object, and the one that moves files aside installs its
 * own current clock; each undoes this at its end.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileWriting.h"
#include "platform/ManualClock.h"
#include "platform/OwnFileSaves.h"
#include "support/TestHome.h"

namespace vantora {
namespace {

QString inHome(const QString& relative) {
    return test::TestHome::path() + QLatin1Char('/') + relative;
}

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
// empty bytes cannot pass by mistake.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(FileWritingTest, WritesCreateFoldersAndReplaceTheWholeFile) {
    const QString path = inHome(QStringLiteral("a/b/c/record.json"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("a long first content")));
    // The second content is shorter on purpose: written over the first without truncation, it
    // would leave "shortg first content".
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("short")));
    EXPECT_EQ(contentOf(path), QByteArray("short"));
    // Nothing but the file itself is left behind in the folder.
    EXPECT_EQ(QDir(inHome(QStringLiteral("a/b/c"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("record.json")});

    ASSERT_TRUE(writeFileAtomically(path, QByteArray()));
    // readWholeFile returns an optional, and an empty optional does not equal empty bytes, so this
    // also shows that the read succeeded.
    EXPECT_EQ(readWholeFile(path), QByteArray());
}

TEST(FileWritingTest, FilesAndTheFoldersMadeForThemAreTheUsersAlone) {
    // QFile::permissions reports the rights of the owner and of the current user as separate
    // flags, so both sets belong in the expected value.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QString existing = inHome(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(existing));
    // The mode is read back instead of assumed, because what mkpath gives a folder depends on the
    // umask.
    const auto existingMode = QFile::permissions(existing);
    const QString path = existing + QStringLiteral("/new/deeper/proceeds.csv");

    ASSERT_TRUE(writeFileAtomically(path, QByteArray("1,2")));
    EXPECT_EQ(QFile::permissions(path), ownerOnly);
    // Folders need the execute right as well, since without it their owner could not reach the
    // files inside.
    for (const char* folder : {"shared/new", "shared/new/deeper"}) {
        EXPECT_EQ(QFile::permissions(inHome(QString::fromLatin1(folder))),
                  ownerOnly | QFile::ExeOwner | QFile::ExeUser)
            << folder;
    }
    EXPECT_EQ(QFile::permissions(existing), existingMode) << "a folder that was there is kept";

    // A file that others could read loses that when it is rewritten.
    QFile::setPermissions(path, ownerOnly | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("3,4")));
    EXPECT_EQ(QFile::permissions(path), ownerOnly);
}

// A link at the path is replaced by the new file; what it led to is never written.
TEST(FileWritingTest, WritesReplaceALinkAndNeverFollowIt) {
    const QString target = inHome(QStringLiteral("outside/victim.txt"));
    ASSERT_TRUE(writeFileAtomically(target, QByteArray("kept")));
    const QString path = inHome(QStringLiteral("store/drafts.json"));
    // QFile::link does not make parent folders, so the store has to exist before the link is put
    // in it.
    ASSERT_TRUE(makePrivateFolder(inHome(QStringLiteral("store"))));
    // QFile::link takes what is pointed at first and the new link's own path second.
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("[]")));
    // Reading the path follows links and would give "[]" even if the write had gone through to the
    // target, so the link itself is checked too, and the target's content below.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentOf(path), QByteArray("[]"));
    EXPECT_EQ(contentOf(target), QByteArray("kept"));
    // A link to nowhere is replaced the same way instead of a file being made where it points.
    const QString dangling = inHome(QStringLiteral("store/report.json"));
    ASSERT_TRUE(QFile::link(inHome(QStringLiteral("outside/new.txt")), dangling));
    ASSERT_TRUE(writeFileAtomically(dangling, QByteArray("{}")));
    EXPECT_FALSE(QFileInfo::exists(inHome(QStringLiteral("outside/new.txt"))));
    EXPECT_EQ(contentOf(dangling), QByteArray("{}"));
}

// Only regular files are read: a pipe in a file's place would wait for a writer for ever.
TEST(FileWritingTest, ReadsOnlyRegularFiles) {
    const QString pipe = inHome(QStringLiteral("drafts.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // No writer opens this pipe, so a reader that blocks on it shows up as a hanging test and not
    // as a failed check.
    EXPECT_FALSE(readWholeFile(pipe));
    EXPECT_FALSE(readWholeFile(test::TestHome::path()));
    // This device never reports an end, so reading it whole would not finish.
    EXPECT_FALSE(readWholeFile(QStringLiteral("/dev/zero")));
    const QString file = inHome(QStringLiteral("real.json"));
    ASSERT_TRUE(writeFileAtomically(file, QByteArray("[1]")));
    const QString link = inHome(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(file, link));
    // Reading follows a link to a regular file, unlike writing, which replaces the link.
    EXPECT_EQ(readWholeFile(link), QByteArray("[1]"));
}

// The program's own files that an earlier version left readable by others become the user's
// alone as they are read; a link's target, a pipe and another's file are left as they are.
TEST(FileWritingTest, OwnFilesBecomePrivateAsTheyAreRead) {
    const QString own = inHome(QStringLiteral("records/drafts.json"));
    ASSERT_TRUE(writeFileAtomically(own, QByteArray("[]")));
    // The writer has just made the file private, so the wider mode has to be set afterwards. chmod
    // ignores the umask, which makes the starting mode exact.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0644), 0);
    const QString outside = inHome(QStringLiteral("outside/shared.txt"));
    ASSERT_TRUE(writeFileAtomically(outside, QByteArray("shared")));
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
    const QString link = inHome(QStringLiteral("records/watch.json"));
    ASSERT_TRUE(QFile::link(outside, link));
    const QString pipe = inHome(QStringLiteral("records/publish-log.json"));
    // Unlike chmod, mkfifo applies the umask, so the 0644 expected below needs one that leaves
    // these bits alone, such as 022.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    EXPECT_EQ(readOwnFile(own), QByteArray("[]"));
    // The content comes through the link, yet the mode of the file it leads to must stay 0644, as
    // checked below.
    EXPECT_EQ(readOwnFile(link), QByteArray("shared"));
    EXPECT_FALSE(readOwnFile(pipe));
    // lstat describes the path itself and does not follow a link. The mask drops the file type
    // bits and keeps the permission bits, and the 0 given on failure equals none of the modes
    // expected below.
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                           : 0u;
    };
    EXPECT_EQ(modeOf(own), 0600u);
    EXPECT_EQ(modeOf(outside), 0644u);
    EXPECT_EQ(modeOf(pipe), 0644u);
}

TEST(FileWritingTest, OwnFoldersBecomePrivate) {
    const QString folder = inHome(QStringLiteral("Vantora"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Rights for others are added explicitly, so there is something to take away even under a
    // strict umask.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOther |
                                                  QFile::ExeOther));
    // An existing folder is tightened here, whereas writeFileAtomically leaves the mode of a
    // folder it finds as it was.
    ASSERT_TRUE(makeOwnFolder(folder));
    EXPECT_EQ(QFile::permissions(folder),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                  QFile::WriteUser | QFile::ExeUser);
}

TEST(FileWritingTest, WriteFailsWhenTheFolderCannotBeMade) {
    const QString blocker = inHome(QStringLiteral("blocker"));
    ASSERT_TRUE(writeFileAtomically(blocker, QByteArray("a file, not a folder")));
    // A regular file stands where a folder is needed. This fails even for root, which a test built
    // on missing permissions would not.
    EXPECT_FALSE(writeFileAtomically(blocker + QStringLiteral("/inner.json"), QByteArray("x")));
    EXPECT_EQ(contentOf(blocker), QByteArray("a file, not a folder"));
}

TEST(FileWritingTest, AFullDiskKeepsTheOldFileAndSaysWhyOnlyBelowItsFolder) {
    const QString path = inHome(QStringLiteral("full/record.json"));
    const QString outside = inHome(QStringLiteral("fuller/record.json"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("old")));
    {
        // The simulated full disk lasts as long as this object, so the block's end frees the space
        // for the write further down.
        const FullDiskForTesting full(inHome(QStringLiteral("full")));
        EXPECT_EQ(writeFileAtomicallyOrReason(path, QByteArray("new")),
                  QStringLiteral("No space left on device."));
        // The folder "a" does not exist yet, so the reason must also come through when folders
        // would have to be made, and at greater depth.
        EXPECT_EQ(writeFileAtomicallyOrReason(inHome(QStringLiteral("full/a/b.json")),
                                              QByteArray("new")),
                  QStringLiteral("No space left on device."));
        EXPECT_FALSE(writeFileAtomically(path, QByteArray("new")));
        // "fuller" begins with the text "full" but is another folder, so the simulation must
        // compare whole path components. An empty optional means the write succeeded.
        EXPECT_EQ(writeFileAtomicallyOrReason(outside, QByteArray("new")), std::nullopt);
    }
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    // Nothing half-written is left behind.
    EXPECT_EQ(QDir(inHome(QStringLiteral("full"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("record.json")});
    EXPECT_EQ(writeFileAtomicallyOrReason(path, QByteArray("new")), std::nullopt);
    EXPECT_EQ(contentOf(path), QByteArray("new"));
}

TEST(FileWritingTest, OwnFileFailuresAreToldUntilAWriteLands) {
    const QString path = inHome(QStringLiteral("own/record.json"));
    QStringList told;
    // The lambdas refer to locals of this test while the shared object outlives it, so the
    // connections are kept to be cut at the end.
    const QMetaObject::Connection connection = QObject::connect(
        &OwnFileSaves::shared(), &OwnFileSaves::failed,
        [&told](const QString& message) { told.append(message); });
    int retries = 0;
    const QMetaObject::Connection retry = QObject::connect(
        &OwnFileSaves::shared(), &OwnFileSaves::retryRequested, [&retries] { ++retries; });
    {
        const FullDiskForTesting full(inHome(QStringLiteral("own")));
        EXPECT_EQ(OwnFileSaves::write(path, "new"), QStringLiteral("No space left on device."));
    }
    // The message names just the file, while failures() is keyed by the full path, so equal file
    // names in different folders stay apart.
    const QString message =
        QStringLiteral("Vantora could not save its changes to record.json: No space left on device.");
    EXPECT_EQ(told, QStringList{message});
    EXPECT_EQ(OwnFileSaves::shared().failures().value(path), message);
    // Listeners are asked to save again through retryRequested. The write below plays their part,
    // and its success clears the entry for this path without another failed signal.
    OwnFileSaves::shared().retry();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(OwnFileSaves::write(path, "new"), std::nullopt);
    EXPECT_FALSE(OwnFileSaves::shared().failures().contains(path));
    EXPECT_EQ(told.size(), 1);
    QObject::disconnect(connection);
    QObject::disconnect(retry);
}

TEST(FileWritingTest, ReadingTellsAMissingFileFromAnEmptyOne) {
    // A missing file gives an empty optional, an empty file gives an optional holding no bytes.
    EXPECT_FALSE(readWholeFile(inHome(QStringLiteral("missing.json"))));
    ASSERT_TRUE(writeFileAtomically(inHome(QStringLiteral("empty.json")), QByteArray()));
    EXPECT_EQ(readWholeFile(inHome(QStringLiteral("empty.json"))), QByteArray());
}

TEST(FileWritingTest, AnUnreadableFileIsMovedAsideUnderItsTimeAndKeepsItsContent) {
    ManualClock clock; // 1 March 2026, 12:00 Pacific, which is 20:00 UTC
    // The new name carries the current clock's time, so a clock that stands still makes the suffix
    // predictable.
    Clock::setCurrent(&clock);
    const QString path = inHome(QStringLiteral("store/record.json"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("{broken")));

    const QString first = moveAsideUnreadable(path);
    // The time is in UTC, hence 200000 and not 120000.
    EXPECT_EQ(first, path + QStringLiteral(".unreadable-20260301-200000"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(contentOf(first), QByteArray("{broken"));

    // A second bad file in the same second gets its own name instead of replacing the first.
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("{also broken")));
    const QString second = moveAsideUnreadable(path);
    EXPECT_EQ(second, first + QStringLiteral("-2"));
    EXPECT_EQ(contentOf(first), QByteArray("{broken"));
    EXPECT_EQ(contentOf(second), QByteArray("{also broken"));

    // With nothing at the path there is nothing to move, and the returned name is empty.
    EXPECT_EQ(moveAsideUnreadable(inHome(QStringLiteral("store/none.json"))), QString());

    // A link is moved aside itself, whether it points at nothing or at a file, which stays.
    const QString kept = inHome(QStringLiteral("store/kept.json"));
    ASSERT_TRUE(writeFileAtomically(kept, QByteArray("keep")));
    for (const QString& target : {inHome(QStringLiteral("store/nothing")), kept}) {
        // Both rounds can use the same link path because the first round moves its link away. The
        // clock has not advanced, so the second name may need a number at its end, and only its
        // beginning is compared.
        const QString link = inHome(QStringLiteral("store/link.json"));
        ASSERT_TRUE(QFile::link(target, link));
        const QString moved = moveAsideUnreadable(link);
        EXPECT_TRUE(moved.startsWith(link + QStringLiteral(".unreadable-")))
            << target.toStdString();
        EXPECT_EQ(QFileInfo(moved).symLinkTarget(), target);
        // QFile::exists follows links and would call a dangling one absent, so the link itself is
        // looked for.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
    }
    EXPECT_EQ(contentOf(kept), QByteArray("keep"));
    Clock::setCurrent(nullptr);
}

TEST(FileWritingTest, SafePathComponents) {
    // Only ASCII letters, digits, dot, underscore and hyphen pass, and of the names made of dots
    // just "." and ".." are refused. The length 3 is given so that the zero character stays inside
    // the string; without it the text would end at "a" and pass. U+0661 is a digit to Unicode but
    // not to ASCII.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("listing-123"), true},
        {QStringLiteral("a.b_c-D9"), true},
        {QStringLiteral("..."), true},
        {QStringLiteral(".hidden"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a b"), false},
        {QStringLiteral("ü"), false},
        {QString::fromUtf16(u"a\u0000b", 3), false},
        {QStringLiteral("~"), false},
        {QStringLiteral("a:b"), false},
        {QString::fromUtf16(u"\u0661"), false},
    };
    for (const auto& [text, safe] : cases) {
        EXPECT_EQ(isSafePathComponent(text), safe) << text.toStdString();
    }
}

} // namespace
} // namespace vantora
