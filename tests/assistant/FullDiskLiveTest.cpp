/*
 * Checks that files written by several stores report a full disk and recover once space returns.
 * The test plays two roles: the parent process starts its own executable again inside a private
 * mount namespace with a tiny tmpfs, and an environment variable holding the mount point sends
 * that child into the real checks. The child saves one draft, fills the file system, makes every
 * store fail, then deletes the filler and retries. The parent judges only the child's exit status
 * and printed output.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "assistant/AppDataSource.h"
#include "assistant/MCPToolError.h"
#include "assistant/ToolCatalogue.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/FileWriting.h"
#include "platform/OwnFileSaves.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/DraftStore.h"
#include "publish/PublishLogStore.h"
#include "support/RunTask.h"
#include "support/TestHome.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"
#include "tracking/WatchStore.h"

namespace vantora {
namespace {

using test::runTask;

// Set in the copy of this program that runs on the small file system: its mount point.
const char* const mountVariable = "VANTORA_FULL_DISK_FOLDER";
// Exit status the shell script uses when mount fails, so the parent can tell a machine that cannot
// run the test (skip) from a failed check in the child.
constexpr int cannotMount = 77;

// Fills the file system the folder is on, so that the next write of any size fails.
void fillUp(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + "/filler").constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    // A short write still counts as progress and the loop tries again; it ends only when nothing
    // more can be written. At 256k, that is at most 262144 / 4096 = 64 blocks.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Copied before close(), which may overwrite errno.
    const int errorNumber = errno;
    ::close(fd);
    // Proves the loop stopped for lack of space and not because of some other write error.
    ASSERT_EQ(errorNumber, ENOSPC);
}

// Everything an assistant's draft, a publish, a watched app and a setting write, on a real file
// system with no space left: each write fails with the system's reason, the old files stay as
// they were, and once there is space again a retry writes what was kept in memory.
void runOnFullFileSystem(const QString& folder) {
    std::unique_ptr<ModelContainer> store = ModelContainer::inMemory(Schema::current());
    ModelContext& context = store->mainContext();
    context.setAutosaveEnabled(false);
    context.insert(std::make_shared<TrackedApp>("111", "Timer", "Seller", "us", "", "", "",
                                                std::nullopt));
    RankTracker ranks(nullptr, folder + "/ranks");
    CompetitorTracker market(nullptr, folder + "/competitors");
    UserDefaults defaults(folder + "/Vantora.conf");
    DraftStore drafts(folder);
    PublishLogStore log(folder);
    WatchStore watch(nullptr, nullptr, folder + "/watch.json");
    watch.loadIfNeeded();
    AppDataSource data(*store, ranks, market, defaults);
    const std::optional<MCPTool> propose =
        mcpToolTable("propose_plan_draft", ToolServices{data, drafts, log});
    ASSERT_TRUE(propose);
    const JSONValue arguments = JSONValue::object({{"app", "111"}, {"keywords", "timer,clock"}});
    ASSERT_TRUE(runTask(propose->handler(arguments)).asObject().value("saved").asBool());
    // Taken after one successful save, so the later comparison shows that a failed save leaves
    // this content untouched.
    const QByteArray draftsBefore = readWholeFile(drafts.path()).value_or("missing");

    fillUp(folder);
    const QString noSpace = QStringLiteral("No space left on device.");
    try {
        // The same arguments as before are meant to add a second draft, which at this point can
        // exist only in memory.
        runTask(propose->handler(arguments));
        ADD_FAILURE() << "the tool said a draft was saved on a full disk";
    } catch (const MCPToolError& error) {
        EXPECT_EQ(error.message(),
                  "The draft could not be saved: No space left on device. Vantora keeps it "
                  "while it is open and saves it as soon as saving works again. Nothing was "
                  "written to App Store Connect.");
    }
    EXPECT_EQ(readWholeFile(drafts.path()), draftsBefore);
    PublishLogEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    entry.appId = "111";
    entry.appName = "Timer";
    entry.version = "1.1";
    EXPECT_FALSE(log.append(entry));
    EXPECT_EQ(log.saveError(), noSpace);
    watch.setApps({WatchedApp{"1", "us", "Tide", std::nullopt, std::nullopt, std::nullopt,
                              QDateTime::currentDateTimeUtc(), std::nullopt}});
    EXPECT_EQ(watch.save().result(), noSpace);
    EXPECT_EQ(watch.saveError(), noSpace);
    defaults.setString("shown", "yes");
    EXPECT_EQ(defaults.sync(), noSpace);
    // The failures are keyed by file path, and each text ends with a colon and the system's
    // reason, so one loop can check all four files.
    const QMap<QString, QString> failures = OwnFileSaves::shared().failures();
    for (const QString& path :
         {drafts.path(), log.path(), watch.path(), defaults.filePath()}) {
        EXPECT_TRUE(failures.value(path).endsWith(": " + noSpace)) << path.toStdString();
    }

    // fillUp() has already closed its descriptor, so removing the name really frees the blocks; an
    // open descriptor would keep them in use.
    ASSERT_TRUE(QFile::remove(folder + "/filler"));
    OwnFileSaves::shared().retry();
    // Must come before the checks below, which could otherwise look while a watch list save is
    // still under way.
    watch.waitForSaves();
    EXPECT_TRUE(OwnFileSaves::shared().failures().isEmpty());
    // Fresh objects are built on the same folder, so these counts come from disk, not from the
    // memory of the stores above. Two drafts means the one saved before the disk filled plus the
    // one whose save failed.
    EXPECT_EQ(DraftStore(folder).pending("111").size(), 2);
    EXPECT_EQ(PublishLogStore(folder).allEntries().size(), 1);
    WatchStore reread(nullptr, nullptr, folder + "/watch.json");
    reread.loadIfNeeded();
    EXPECT_EQ(reread.apps().size(), 1);
    EXPECT_TRUE(readWholeFile(defaults.filePath()).value_or("").contains("shown=yes"));
}

TEST(FullDiskLiveTest, EveryOwnFileTellsAFullFileSystemAndIsWrittenOnceThereIsSpace) {
    // Set only in the child, which must take this branch or it would start a further copy of
    // itself.
    const QString mounted = qEnvironmentVariable(mountVariable);
    if (!mounted.isEmpty()) {
        runOnFullFileSystem(mounted);
        return;
    }
    // The run itself happens in a copy of this program inside a mount namespace of its own, on
    // a file system small enough to fill.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const QString mountPoint = test::TestHome::path() + "/small";
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(mountVariable, mountPoint);
    child.setProcessEnvironment(environment);
    // Mount's error text and the test results then arrive in one stream, which the skip and
    // failure messages below print.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the mount out of the parent's namespace. The paths are passed as
    // $1 and $2 after the "sh" that fills $0, so spaces in them need no escaping. The executable
    // link is resolved here because in the child /proc/self/exe would name another program. With
    // exec, the test program replaces the shell and its exit status reaches the parent.
    child.start("unshare",
                {"-m", "--propagation", "private", "sh", "-c",
                 "mount -t tmpfs -o size=256k vantora-small \"$1\" || exit " +
                     QString::number(cannotMount) +
                     "; exec \"$2\" --gtest_filter=FullDiskLiveTest.*",
                 "sh", mountPoint, QFile::symLinkTarget("/proc/self/exe")});
    if (!child.waitForStarted(-1)) {
        GTEST_SKIP() << "unshare could not be started: " << child.errorString().toStdString();
    }
    child.waitForFinished(-1);
    const QByteArray output = child.readAll();
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == cannotMount) {
        GTEST_SKIP() << "a small file system cannot be mounted here (this needs root and mount "
                        "namespaces): "
                     << output.toStdString();
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough, since a run that skipped its test or matched none also returns 0;
    // such a run reports 0 tests passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
} // namespace vantora
