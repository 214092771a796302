#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/WindowSlots.h"
#include "platform/UserDefaults.h"

namespace vantora {
namespace {

TEST(WindowSlotsTest, TheWindowsOpenAtQuittingComeBackAndANewOneStartsEmpty) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    WindowSlots windows(defaults);
    EXPECT_EQ(windows.restored(), QList<int>{0});

    windows.record({2, 0});
    EXPECT_EQ(windows.restored(), (QList<int>{0, 2}));
    // A damaged list keeps what reads as slots.
    defaults.setString(QStringLiteral("windows/open"), QStringLiteral("3,x,-1,3"));
    EXPECT_EQ(windows.restored(), QList<int>{3});

    // Values a closed window left behind never reach the window that takes its slot next.
    defaults.setString(QStringLiteral("window/1/selectedApp"), QStringLiteral("55"));
    EXPECT_EQ(windows.claimFresh({0, 2}), 1);
    EXPECT_FALSE(defaults.contains(QStringLiteral("window/1/selectedApp")));
    defaults.setString(QStringLiteral("window/2/section"), QStringLiteral("Plan"));
    windows.release(2);
    EXPECT_FALSE(defaults.contains(QStringLiteral("window/2/section")));
}

// Each start records the windows it restored before its first window is drawn; writing an
// unchanged list would make that start wait for the disk.
TEST(WindowSlotsTest, RecordingTheListAlreadyKeptWritesNothing) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("defaults.ini"));
    UserDefaults defaults(file);
    WindowSlots windows(defaults);
    windows.record({0, 2});
    ASSERT_EQ(defaults.sync(), std::nullopt);
    ASSERT_TRUE(QFile::remove(file));

    windows.record({2, 0});
    ASSERT_EQ(defaults.sync(), std::nullopt);
    EXPECT_FALSE(QFile::exists(file)) << "the same windows were written again";

    windows.record({0});
    ASSERT_EQ(defaults.sync(), std::nullopt);
    EXPECT_TRUE(QFile::exists(file)) << "a changed list is written";
    EXPECT_EQ(windows.restored(), QList<int>{0});
}

} // namespace
} // namespace vantora
