/*
 * Checks a settings store backed by a file: typed values, change notices, the file's permissions
 * and what happens when saving fails. Stores opened on the same path share their settings, and
 * observers hear of a change within the call that makes it. The disk is written later and on
 * another thread, so the tests of file contents and modes end the writing store's scope before
 * they look.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QThread>

#include "platform/AppPaths.h"
#include "platform/OwnFileSaves.h"
#include "platform/UserDefaults.h"
#include "support/TestHome.h"
#include "support/FileMode.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

QString storeFile() {
    return test::TestHome::path() + QStringLiteral("/prefs/test.ini");
}

// The getters return optionals, so an absent key and a stored zero are different answers, and the
// caller can apply its own default to the first alone.
TEST(UserDefaultsTest, AKeyIsAbsentOnlyWhenNothingIsStoredUnderIt) {
    UserDefaults defaults(storeFile());
    EXPECT_FALSE(defaults.contains(QStringLiteral("settings.count")));
    EXPECT_FALSE(defaults.integer(QStringLiteral("settings.count")).has_value());
    EXPECT_FALSE(defaults.boolean(QStringLiteral("settings.serp")).has_value());
    EXPECT_FALSE(defaults.string(QStringLiteral("settings.model")).has_value());

    // Stored zero, false and empty values are present and win over any default a caller has.
    defaults.setInteger(QStringLiteral("settings.count"), 0);
    defaults.setBoolean(QStringLiteral("settings.serp"), false);
    defaults.setString(QStringLiteral("settings.model"), QString());
    // An empty optional does not equal 0, so these comparisons also fail if the key is missing. A
    // null and an empty QString are equal, so the string check does not tell those two apart.
    EXPECT_EQ(defaults.integer(QStringLiteral("settings.count")), 0);
    EXPECT_EQ(defaults.boolean(QStringLiteral("settings.serp")), false);
    EXPECT_EQ(defaults.string(QStringLiteral("settings.model")), QString());

    defaults.remove(QStringLiteral("settings.count"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("settings.count")));
    // An empty key must not be taken as "remove everything".
    defaults.remove(QString());
    EXPECT_TRUE(defaults.contains(QStringLiteral("settings.serp")));
}

TEST(UserDefaultsTest, ReadersOfAKeyHearOfEveryChangeThroughAnyStoreOnTheFile) {
    UserDefaults reader(storeFile());
    UserDefaults writer(storeFile());
    UserDefaults elsewhere(test::TestHome::path() + QStringLiteral("/prefs/other.ini"));
    QObject context;
    int heard = 0;
    reader.observe(QStringLiteral("performance.period"), &context, [&heard] { ++heard; });
    // heard is the running total after a step, not the notices of that step. It stays at 1 through
    // the three steps that change nothing for this key in this file, rises to 2 when the reader
    // itself writes, and to 3 on the removal. Removing the absent key again adds nothing.
    const struct {
        std::function<void()> change;
        int heard;
    } steps[] = {
        {[&] { writer.setInteger(QStringLiteral("performance.period"), 7); }, 1},
        // The same value again, another key, another file: nothing to tell.
        {[&] { writer.setInteger(QStringLiteral("performance.period"), 7); }, 1},
        {[&] { writer.setInteger(QStringLiteral("settings.count"), 7); }, 1},
        {[&] { elsewhere.setInteger(QStringLiteral("performance.period"), 90); }, 1},
        {[&] { reader.setInteger(QStringLiteral("performance.period"), 365); }, 2},
        {[&] { writer.remove(QStringLiteral("performance.period")); }, 3},
        {[&] { writer.remove(QStringLiteral("performance.period")); }, 3},
    };
    for (const auto& step : steps) {
        step.change();
        // Compared straight after the change with no event loop run between, so a notice that was
        // queued for later would fail here.
        EXPECT_EQ(heard, step.heard);
    }
    EXPECT_FALSE(reader.contains(QStringLiteral("performance.period")));
}

TEST(UserDefaultsTest, ValuesKeepTheirMeaningAcrossAReopenedFile) {
    {
        // The store is destroyed before the file is looked at, so its pending changes must be on
        // disk by the end of this block.
        UserDefaults defaults(storeFile());
        // The text holds '@', '=', ';' and quotes, which can have a meaning in a settings file and
        // must come back as plain text.
        defaults.setString(QStringLiteral("text"), QStringLiteral("@odd = value; “quoted” ü"));
        defaults.setInteger(QStringLiteral("count"), -4);
        // This is 2^53 + 1, which a double cannot hold: stored as one, it would come back as
        // 9007199254740992.
        defaults.setInteger(QStringLiteral("big"), Q_INT64_C(9007199254740993));
        defaults.setNumber(QStringLiteral("ratio"), 0.55);
        defaults.setBoolean(QStringLiteral("on"), true);
        defaults.setBoolean(QStringLiteral("off"), false);
        // The length is given because the first byte is zero. Without it the array would end there
        // and be empty.
        defaults.setData(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3));
    }
    ASSERT_TRUE(QFile::exists(storeFile()));
    const UserDefaults reopened(storeFile());
    EXPECT_EQ(reopened.string(QStringLiteral("text")), QStringLiteral("@odd = value; “quoted” ü"));
    EXPECT_EQ(reopened.integer(QStringLiteral("count")), -4);
    EXPECT_EQ(reopened.integer(QStringLiteral("big")), Q_INT64_C(9007199254740993));
    EXPECT_EQ(reopened.number(QStringLiteral("ratio")), 0.55);
    EXPECT_EQ(reopened.boolean(QStringLiteral("on")), true);
    EXPECT_EQ(reopened.boolean(QStringLiteral("off")), false);
    EXPECT_EQ(reopened.data(QStringLiteral("blob")), QByteArray("\x00\x01\xff", 3));
}

// The settings file and its folder are the user's alone, also when they were made open before.
TEST(UserDefaultsTest, TheFileAndItsFolderAreTheUsersAlone) {
    const QString folder = test::TestHome::path() + QStringLiteral("/prefs");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Set with chmod because the mode a new folder gets depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    {
        UserDefaults defaults(storeFile());
        defaults.setInteger(QStringLiteral("count"), 1);
    }
    EXPECT_EQ(test::fileModeOf(folder) & 07777, 0700u);
    EXPECT_EQ(test::fileModeOf(storeFile()) & 07777, 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(storeFile()).constData(), 0644), 0);
    // This store changes nothing, so opening and reading alone must bring the file from 0644 back
    // to 0600.
    EXPECT_EQ(UserDefaults(storeFile()).integer(QStringLiteral("count")), 1);
    EXPECT_EQ(test::fileModeOf(storeFile()) & 07777, 0600u);
}

// A pipe in the file's place is never read (it would wait for a writer for ever) but kept under
// another name; a link is replaced by a file with its settings, and its target is never written.
TEST(UserDefaultsTest, OnlyARegularFileIsReadOrWritten) {
    const QString folder = test::TestHome::path() + QStringLiteral("/prefs");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(storeFile()).constData(), 0600), 0);
    {
        UserDefaults defaults(storeFile());
        // With a pipe at the path the store starts out empty instead of failing, and it still
        // accepts changes.
        EXPECT_FALSE(defaults.contains(QStringLiteral("count")));
        defaults.setInteger(QStringLiteral("count"), 2);
    }
    EXPECT_TRUE(S_ISREG(test::fileModeOf(storeFile())));
    // The QDir::System filter is needed because a listing of plain files leaves pipes out. The
    // wildcard stands for the part of the new name that the test does not fix.
    const QStringList kept = QDir(folder).entryList({QStringLiteral("test.ini.unreadable-*")},
                                                    QDir::System);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(S_ISFIFO(test::fileModeOf(folder + QLatin1Char('/') + kept.first())));

    const QString target = test::TestHome::path() + QStringLiteral("/elsewhere.ini");
    // Moves the file with count 2 out of the way and puts a link to it in its place, so the next
    // store can find that value through the link alone.
    ASSERT_TRUE(QFile::rename(storeFile(), target));
    ASSERT_TRUE(QFile::link(target, storeFile()));
    // Keeps the target's exact bytes, so that even a rewrite with the same settings in another
    // layout would show.
    const QByteArray before = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        UserDefaults defaults(storeFile());
        EXPECT_EQ(defaults.integer(QStringLiteral("count")), 2);
        defaults.setInteger(QStringLiteral("count"), 3);
    }
    EXPECT_TRUE(S_ISREG(test::fileModeOf(storeFile())));
    EXPECT_EQ(UserDefaults(storeFile()).integer(QStringLiteral("count")), 3);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Text that is not a number reads as a present 0, not as an absent key. A fraction is cut off
// rather than rounded, so 12.9 gives 12, and 1e300, far beyond 64 bits, gives 0 and not the
// largest integer.
TEST(UserDefaultsTest, NumbersReadFromOtherKindsOfValue) {
    UserDefaults defaults(storeFile());
    defaults.setString(QStringLiteral("words"), QStringLiteral("twelve"));
    defaults.setString(QStringLiteral("fraction"), QStringLiteral("12.9"));
    defaults.setString(QStringLiteral("huge"), QStringLiteral("1e300"));
    EXPECT_EQ(defaults.integer(QStringLiteral("words")), 0);
    EXPECT_EQ(defaults.number(QStringLiteral("words")), 0.0);
    EXPECT_EQ(defaults.integer(QStringLiteral("fraction")), 12);
    EXPECT_EQ(defaults.integer(QStringLiteral("huge")), 0);
}

TEST(UserDefaultsTest, StandardStoreAndApplicationSupportFollowTheCurrentHome) {
    const QString home = test::TestHome::path();
    EXPECT_EQ(AppPaths::applicationSupport(), home + QStringLiteral("/.local/share/Vantora"));
    EXPECT_EQ(AppPaths::inApplicationSupport(QStringLiteral("cache")),
              home + QStringLiteral("/.local/share/Vantora/cache"));
    // Checks the folder alone and leaves the file's name open.
    EXPECT_TRUE(UserDefaults::standardFilePath().startsWith(home + QStringLiteral("/.config/")));

    UserDefaults::standard().setInteger(QStringLiteral("settings.count"), 7);
    EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("settings.count")), 7);
}


// A change is written after the turn that made it by a thread of its own, so the window's thread
// never waits for the disk; a write that fails still reaches the program's save failures with
// the system's reason, and a retry once the disk takes it again clears the failure.
TEST(UserDefaultsTest, AChangeIsWrittenOffTheWindowsThreadAndAFailureIsNoted) {
    const QString folder = test::TestHome::path() + QStringLiteral("/gone");
    const QString path = folder + QStringLiteral("/settings.ini");
    // Opened while the path can still be used. The folder is taken away afterwards, so it is the
    // later write that fails and not the opening.
    UserDefaults defaults(path);
    // A file in the folder's place: no write can make the folder again.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocking(folder);
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    // Guards writer and told, which the writing thread sets while the test's thread polls them.
    std::mutex lock;
    QThread* writer = nullptr;
    QString told;
    // A direct connection runs the lambda in the thread that emits the signal, so currentThread()
    // names the writer. A queued one would run in the receiver's thread and prove nothing. It must
    // be in place before the change below, or the failure could pass unheard.
    const QMetaObject::Connection connection = QObject::connect(
        &OwnFileSaves::shared(), &OwnFileSaves::failed, &OwnFileSaves::shared(),
        [&](const QString& message) {
            const std::lock_guard guard(lock);
            writer = QThread::currentThread();
            told = message;
        },
        Qt::DirectConnection);
    defaults.setString(QStringLiteral("shown"), QStringLiteral("yes"));
    ASSERT_TRUE(test::waitUntil([&] {
        const std::lock_guard guard(lock);
        return !told.isEmpty();
    }));
    // The lambda refers to locals of this test, while the shared object lives on, so the
    // connection must not outlast them.
    QObject::disconnect(connection);
    {
        const std::lock_guard guard(lock);
        EXPECT_NE(writer, QThread::currentThread());
        EXPECT_TRUE(told.startsWith(
            QStringLiteral("Vantora could not save its changes to settings.ini: ")))
            << told.toStdString();
        // Rules out the general wording, so the message has to carry the reason the system gave.
        EXPECT_NE(told, OwnFileSaves::message(path, QStringLiteral("The file could not be written.")));
        // The failure is also kept under the file's path, with the same text that the signal
        // carried.
        EXPECT_EQ(OwnFileSaves::shared().failures().value(path), told);
    }

    // Takes away the blocking file and makes the folder again, so the retry has somewhere to
    // write.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    OwnFileSaves::shared().retry();
    // Checked without waiting, so retry must have finished the write by the time it returns. The
    // list is shared by the whole process, and a failure left in it would still be there for later
    // tests.
    EXPECT_FALSE(OwnFileSaves::shared().failures().contains(path));
    EXPECT_EQ(UserDefaults(path).string(QStringLiteral("shown")), QStringLiteral("yes"));
}

} // namespace
} // namespace vantora
